#include "settings/IniFile.h"

#include "files/FileReplacement.h"
#include "settings/IniDocument.h"
#include "settings/IniInteger.h"
#include "settings/SettingsKeys.h"

#include <QDir>
#include <QFileInfo>

namespace quillon {

namespace {

constexpr qsizetype kMaxReadLength = 2047;

// An administrator account stored in section Settings is a secret even enciphered: the file
// that holds one is for its owner's eyes only.
bool HoldsAdministratorAccount(IniDocument& doc)
{
    // One non-empty value of the two is enough. A key that is present but blank does not count.
    for (const SettingKey key : {SettingKey::AName, SettingKey::APass}) {
        const std::optional<QByteArrayView> value =
            doc.findValue(kSettingsSection, SettingName(key));
        if (value && !value->isEmpty())
            return true;
    }
    return false;
}

QByteArray OneLine(const QString& text)
{
    // Replacing single bytes is correct in UTF-8, where CR and LF never occur inside a longer
    // sequence. A CR LF pair becomes two blanks.
    QByteArray bytes = text.toUtf8();
    bytes.replace('\r', ' ').replace('\n', ' ');
    return bytes;
}

QString OneLineText(const QString& text)
{
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

} // namespace

IniFile::IniFile(const QString& path) : path_(path)
{
    QByteArray bytes;
    // A failed read does not throw. Its reason is kept, and a non-empty reason later makes
    // readError() report it and save() refuse to write.
    const FileOutcome read = ReadOwnFile(path_, bytes);
    readProblem_ = read.reason;
    IniFileText text = DecodeIniFile(bytes);
    encoding_ = text.encoding;
    doc_ = std::make_unique<IniDocument>(std::move(text.utf8));
}

IniFile::~IniFile() = default;

const QString& IniFile::path() const
{
    return path_;
}

QString IniFile::readError() const
{
    if (readProblem_.isEmpty())
        return {};
    return QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path_), readProblem_);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const std::optional<QByteArrayView> value = doc_->findValue(section, key);
    if (!value)
        return def;
    // The view points into the document and ends with its next change, so the text is copied out
    // here.
    QString text = QString::fromUtf8(*value);
    if (text.size() > kMaxReadLength) {
        text.truncate(kMaxReadLength);
        // The length counts UTF-16 units, so the cut can fall inside a surrogate pair. The lone
        // first half is then dropped, which leaves 2046 units.
        if (text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

int IniFile::readInteger(const QString& section, const QString& key, int def) const
{
    const std::optional<QByteArrayView> value = doc_->findValue(section, key);
    if (!value)
        return def;
    return ParseIniInteger(*value).value_or(def);
}

bool IniFile::readBool(const QString& section, const QString& key, bool def) const
{
    // The default travels through readInteger() as 1 or 0, so a stored "yes" gives the default,
    // while "2" and "-1" give true.
    return readInteger(section, key, def ? 1 : 0) != 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    return doc_->findValue(section, key).has_value();
}

bool IniFile::sectionExists(const QString& section) const
{
    return doc_->hasSection(section);
}

QStringList IniFile::sectionKeys(const QString& section) const
{
    return doc_->keys(section);
}

QStringList IniFile::sectionNames() const
{
    return doc_->sectionNames();
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    change(
        [&](IniDocument& doc) { return doc.setValue(section, OneLineText(key), OneLine(value)); });
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    change([&](IniDocument& doc) { return doc.removeKey(section, key); });
}

void IniFile::eraseSection(const QString& section)
{
    change([&](IniDocument& doc) { return doc.removeSection(section); });
}

// Outside a batch the change is written at once, and undone in memory when that fails, so that
// this object keeps describing the file as it stands. A change that leaves the document as it
// was does not touch the file.
template<typename Change> void IniFile::change(Change&& edit)
{
    if (batchDepth_ > 0) {
        // edit() stands left of the || so that it runs even when an earlier write has set
        // batchChanged_. The other way round, writes after the first change would be skipped.
        batchChanged_ = edit(*doc_) || batchChanged_;
        return;
    }
    // edit() works on the document in place, so the copy must be taken before it runs.
    IniDocument before = *doc_;
    if (!edit(*doc_))
        return;
    try {
        save();
    } catch (...) {
        *doc_ = std::move(before);
        throw;
    }
}

void IniFile::save() const
{
    const auto fail = [this](const QString& reason) {
        return IniWriteError(QStringLiteral("Unable to write to %1: %2")
                                 .arg(QDir::toNativeSeparators(path_), reason)
                                 .toStdString());
    };
    // What we could not read we must not replace by what little we know of it.
    if (!readProblem_.isEmpty())
        throw fail(
            QStringLiteral("it cannot be read (%1), so it is left as it is").arg(readProblem_));
    const FileOutcome written = ReplaceOwnFile(
        path_, EncodeIniFile(doc_->bytes(), encoding_), ClosedFolder::Fail,
        HoldsAdministratorAccount(*doc_) ? FileAccess::OwnerOnly : FileAccess::AsBefore,
        MissingFolders::Make);
    if (!written.ok())
        throw fail(written.reason);
}

IniBatch::IniBatch(IniFile& ini) : ini_(ini)
{
    // Only the outermost batch takes the copy and clears the flag; a nested one just raises the
    // depth.
    if (ini_.batchDepth_++ == 0) {
        ini_.batchStart_ = std::make_unique<IniDocument>(*ini_.doc_);
        ini_.batchChanged_ = false;
    }
}

IniBatch::~IniBatch()
{
    if (!open_)
        return;
    // A nested batch dropped without commit() only lowers the depth. Its writes stay in memory and
    // are saved or dropped with the outermost batch.
    if (--ini_.batchDepth_ == 0) {
        *ini_.doc_ = std::move(*ini_.batchStart_);
        ini_.batchStart_.reset();
    }
}

void IniBatch::commit()
{
    if (!open_)
        return;
    // Cleared before save() can throw, or the destructor would lower the depth a second time.
    open_ = false;
    if (--ini_.batchDepth_ > 0)
        return;
    // Moving the copy out leaves batchStart_ empty whichever way this method ends, ready for the
    // next batch.
    std::unique_ptr<IniDocument> before = std::move(ini_.batchStart_);
    if (!ini_.batchChanged_)
        return;
    try {
        ini_.save();
    } catch (...) {
        *ini_.doc_ = std::move(*before);
        throw;
    }
}

} // namespace quillon
