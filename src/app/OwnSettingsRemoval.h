#pragma once

namespace quillon {

// quillon --forget: removes what the program left in the system's services (NetworkManager's
// connections of ours, those of earlier versions among them), without a window. 0 when nothing
// of ours is left, 1 with the reason on the error output.
int RemoveOwnSettings(int argc, char** argv);

} // namespace quillon
