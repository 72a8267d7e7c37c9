/*
 * Makes the scripts window on the first call of Window() and hands out the same one afterwards. On
 * Windows the maker is a linked function; elsewhere it is looked up by its symbol in the shared
 * library.
 */
#include "ui/dialogs/ScriptsWindowLibrary.h"

#include "platform/CompanionProgram.h"

#include <QWidget>
#include <stdexcept>

#ifdef Q_OS_WIN
// Linked in on Windows, where a library cannot take its functions from the program.
extern "C" QWidget* quillon_make_scripts_window(const quillon::ScriptsWindowSetup& setup);
#endif

namespace quillon {

namespace {

#ifdef Q_OS_WIN
MakeScriptsWindowFunction LoadMaker()
{
    return &quillon_make_scripts_window;
}
#else
MakeScriptsWindowFunction LoadMaker()
{
    QString error;
    const auto make = reinterpret_cast<MakeScriptsWindowFunction>(ResolveInPluginLibrary(
        QStringLiteral("libquillon-scripts.so"), kMakeScriptsWindowSymbol, error));
    // The throw leaves window_ empty, so the next call of Window() tries the load again.
    if (make == nullptr)
        throw std::runtime_error(
            QStringLiteral("The scripts editor cannot be opened: %1").arg(error).toStdString());
    return make;
}
#endif

} // namespace

ScriptsWindowLibrary::ScriptsWindowLibrary(ScriptsWindowSetup setup) : setup_(std::move(setup))
{
}

// Defined here, where QWidget is a complete type, as unique_ptr needs that to delete the window.
ScriptsWindowLibrary::~ScriptsWindowLibrary() = default;

QWidget& ScriptsWindowLibrary::Window()
{
    if (!window_)
        window_.reset(LoadMaker()(setup_));
    return *window_;
}

} // namespace quillon
