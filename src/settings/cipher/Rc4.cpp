#include "settings/cipher/Rc4.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <string.h>
#endif

#include <stdexcept>
#include <utility>

namespace quillon {

namespace {

// Unlike memset, neither is dropped as a dead store before the memory goes out of scope.
void Wipe(void* memory, size_t size)
{
#ifdef _WIN32
    SecureZeroMemory(memory, size);
#else
    explicit_bzero(memory, size);
#endif
}

// Wipes the state on every way out of the cipher, exceptions included.
class StateWipe {
public:
    explicit StateWipe(Rc4State& state) : state_(state) { }
    ~StateWipe() { Wipe(&state_, sizeof state_); }
    StateWipe(const StateWipe&) = delete;
    StateWipe& operator=(const StateWipe&) = delete;

private:
    Rc4State& state_;
};

void ScheduleKey(QByteArrayView key, Rc4State& state)
{
    for (int k = 0; k < 256; ++k)
        state.s[k] = static_cast<unsigned char>(k);
    // j lives in the state from the start, so that nothing key-derived is left outside it.
    state.j = 0;
    for (int k = 0; k < 256; ++k) {
        state.j = static_cast<unsigned char>(state.j + state.s[k]
                                             + static_cast<unsigned char>(key[k % key.size()]));
        std::swap(state.s[k], state.s[state.j]);
    }
    // The output generator starts from i = j = 0, as every published RC4 does.
    state.i = 0;
    state.j = 0;
}

} // namespace

void Rc4Crypt(QByteArrayView key, QByteArray& data, Rc4State& state)
{
    const StateWipe wipe(state);
    if (key.isEmpty())
        throw std::invalid_argument("RC4 needs a key of at least one byte");
    ScheduleKey(key, state);
    for (char& byte : data) {
        state.i = static_cast<unsigned char>(state.i + 1);
        state.j = static_cast<unsigned char>(state.j + state.s[state.i]);
        std::swap(state.s[state.i], state.s[state.j]);
        const unsigned char keystream =
            state.s[static_cast<unsigned char>(state.s[state.i] + state.s[state.j])];
        byte = static_cast<char>(static_cast<unsigned char>(byte) ^ keystream);
    }
}

} // namespace quillon
