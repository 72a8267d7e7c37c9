#include "ui/dialogs/ScriptsWindowLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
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
const QString kLibraryFile = QStringLiteral("libquillon-scripts.so");

// Installed, the library sits in lib/quillon/plugins/ beside the program's bin/; in a build tree,
// in the program's own folder.
QString LibraryPath()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString installed =
        QDir::cleanPath(programFolder + QStringLiteral("/../lib/quillon/plugins/") + kLibraryFile);
    return QFileInfo::exists(installed) ? installed : QDir(programFolder).filePath(kLibraryFile);
}

MakeScriptsWindowFunction LoadMaker()
{
    // Never unloaded: the window and its lexers live until the program ends.
    QLibrary library(LibraryPath());
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    const auto make =
        reinterpret_cast<MakeScriptsWindowFunction>(library.resolve(kMakeScriptsWindowSymbol));
    if (make == nullptr)
        throw std::runtime_error(QStringLiteral("The scripts editor cannot be opened: %1")
                                     .arg(library.errorString())
                                     .toStdString());
    return make;
}

#endif

} // namespace

ScriptsWindowLibrary::ScriptsWindowLibrary(ScriptsWindowSetup setup) : setup_(std::move(setup))
{
}

ScriptsWindowLibrary::~ScriptsWindowLibrary() = default;

QWidget& ScriptsWindowLibrary::Window()
{
    if (!window_)
        window_.reset(LoadMaker()(setup_));
    return *window_;
}

} // namespace quillon
