#pragma once

namespace quillon {

enum class ResultColour { WindowText, Green, Red };

// The progress dialog's result rows, one per group of an activation, in the dialog's order.
enum class ResultRow {
    IP,
    Gateway,
    DNS,
    Computername,
    Workgroup,
    DNSDomain,
    WINS,
    Printer,
    Script,
    NetworkCheck // shown only when the activation checks its network
};

} // namespace quillon
