#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace quillon {

class Platform;

// The tab menu's Export… and Import… (a profile as a file of its own, with its adapter by MAC
// and name) and its list of the profiles an administrator provides, each applied on a click.
class ProfileFilesMenu : public QObject {
public:
    struct Hooks {
        std::function<void()> saveShown; // stores the editor's changes first
        std::function<int()> shownProfile;
        std::function<void()> reloadShown; // after an import: captions, adapters, the editor
        std::function<void(int)> activate;
    };

    ProfileFilesMenu(QMenu& tabMenu, QWidget& window, Platform& platform, Hooks hooks);

    // What Export… and Import… do once the file is chosen.
    void ExportTo(const QString& file);
    void ImportFrom(const QString& file);

private:
    void Refill();
    void Export();
    void Import();

    QMenu& tabMenu_;
    QWidget& window_;
    Platform& platform_;
    Hooks hooks_;
    QAction* export_ = nullptr;
    QAction* import_ = nullptr;
    QMenu* provided_ = nullptr;
};

// The tray menu's provided profiles, after the user's own: "name (provided)", a broken one
// greyed with its error.
void AddProvidedProfileItems(QMenu& menu, const std::function<void(int)>& activate);

} // namespace quillon
