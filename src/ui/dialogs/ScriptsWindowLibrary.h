#pragma once

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace quillon {

// What the scripts window is made with: the section of the profile the main window shows (asked
// once per showing), the window it is centred over, and what to do once OK has stored a profile.
struct ScriptsWindowSetup {
    std::function<QString()> currentSection;
    QWidget* centreOver = nullptr;
    std::function<void(const QString& section)> profileStored;
};

// The function the library exports under kMakeScriptsWindowSymbol.
using MakeScriptsWindowFunction = QWidget* (*)(const ScriptsWindowSetup& setup);
inline constexpr char kMakeScriptsWindowSymbol[] = "quillon_make_scripts_window";

// The scripts window lives in a library of its own (quillon-scripts), because it alone needs
// QScintilla and, through it, Qt Print Support: a start loads neither. The library is loaded
// and the window made the first time the window is wanted, then kept for the whole run.
class ScriptsWindowLibrary {
public:
    explicit ScriptsWindowLibrary(ScriptsWindowSetup setup);
    ~ScriptsWindowLibrary();
    ScriptsWindowLibrary(const ScriptsWindowLibrary&) = delete;
    ScriptsWindowLibrary& operator=(const ScriptsWindowLibrary&) = delete;

    // The window, made on the first call. Throws std::runtime_error naming the library and the
    // reason when it cannot be loaded.
    QWidget& Window();

private:
    ScriptsWindowSetup setup_;
    std::unique_ptr<QWidget> window_;
};

} // namespace quillon
