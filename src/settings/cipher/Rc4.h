#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <array>

namespace quillon {

// The whole RC4 state: the permutation and the two indices, 258 bytes.
struct Rc4State {
    std::array<unsigned char, 256> s;
    unsigned char i;
    unsigned char j;
};
static_assert(sizeof(Rc4State) == 258);

// Runs RC4 under `key` over `data` in place, using `state` as its working memory. The state
// holds zeros when this returns, and also when it throws (std::invalid_argument for an empty
// key). The caller provides the state so that its wiping can be checked.
void Rc4Crypt(QByteArrayView key, QByteArray& data, Rc4State& state);

} // namespace quillon
