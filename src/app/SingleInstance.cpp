#include "app/SingleInstance.h"

#include "lang/LangText.h"

#include <QDir>
#include <QStandardPaths>
#include <QtGlobal>

#include <memory>

#ifdef _WIN32
#include <windows.h>

#include <sddl.h>

#include <vector>
#else
#include "platform/linux/system/RuntimeFolder.h"

#include <unistd.h>
#endif

namespace quillon {

namespace {

#ifdef _WIN32
// The SID of the account the process runs as ("S-1-5-21-..."); "" when the token cannot be read.
QString CurrentUserKey()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    QString key;
    wchar_t* text = nullptr;
    if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)
        && ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) {
        key = QString::fromWCharArray(text);
        LocalFree(text);
    }
    CloseHandle(token);
    return key;
}
#else
QString CurrentUserKey()
{
    return QString::number(::getuid());
}
#endif

QString PerUserName(const QString& instanceName)
{
    return instanceName + QLatin1Char('-') + CurrentUserKey();
}

// "" without a folder: a bare name would land in whatever folder we were started in.
QString InFolder(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

} // namespace

InstanceReply::InstanceReply(LocalChannel* connection)
    : QObject(connection), connection_(connection)
{
}

void InstanceReply::Started()
{
    Send({InstanceAnswer::Kind::Started, {}, 0});
}

void InstanceReply::Out(const QString& line)
{
    Send({InstanceAnswer::Kind::Out, line, 0});
}

void InstanceReply::Err(const QString& line)
{
    Send({InstanceAnswer::Kind::Err, line, 0});
}

void InstanceReply::Document(const QByteArray& json)
{
    Send({InstanceAnswer::Kind::Document, QString::fromUtf8(json), 0});
}

void InstanceReply::End(int status)
{
    Send({InstanceAnswer::Kind::End, {}, status});
    if (connection_)
        connection_->Close();
}

void InstanceReply::Send(const InstanceAnswer& answer)
{
    if (connection_)
        connection_->Write(EncodeAnswer(answer));
}

InstanceFolder SingleInstanceFolder()
{
#ifdef _WIN32
    // Each account has a temporary folder of its own that other accounts cannot write to.
    return {QDir::tempPath(), {}};
#else
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return {runtime, {}};
    }
    // Never the temporary folder itself: anyone could put a lock and a socket of that name there
    // first and keep us from starting, or take our knock.
    const PrivateFolderPlace temporary = FindPrivateTemporaryFolder();
    if (temporary.taken)
        return {{}, LangText(Text::InstanceFolderTaken).arg(temporary.error)};
    if (!temporary.error.isEmpty())
        qWarning("Quillon: %s", qPrintable(temporary.error));
    return {temporary.path, {}};
#endif
}

SingleInstance::SingleInstance(const QString& runtimeFolder, const QString& instanceName)
    : lock_(InFolder(runtimeFolder, PerUserName(instanceName) + QStringLiteral(".lock"))),
      serverName_(InFolder(runtimeFolder, PerUserName(instanceName) + QStringLiteral(".socket")))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::TryBecomeFirst()
{
    if (lock_.path().isEmpty()) {
        qWarning(
            "Quillon: no private folder for the instance lock; a second start will not be noticed");
        return true;
    }
    switch (lock_.tryTake()) {
    case InstanceLock::Outcome::Taken:
        return true;
    case InstanceLock::Outcome::HeldByAnother:
        return false;
    case InstanceLock::Outcome::Unavailable:
        break;
    }
    // A folder we cannot write must not keep the program from starting at all.
    qWarning("Quillon: cannot lock %s (%s); a second start will not be noticed",
             qPrintable(lock_.path()), qPrintable(lock_.error()));
    return true;
}

void SingleInstance::Listen()
{
    if (serverName_.isEmpty() || server_)
        return;
    // We hold the lock, so a socket file left behind belongs to a dead instance.
    server_ = std::make_unique<LocalChannelServer>();
    connect(server_.get(), &LocalChannelServer::newChannel, this, &SingleInstance::Accept);
    server_->Listen(serverName_);
}

void SingleInstance::Accept(LocalChannel* connection)
{
    connect(connection, &LocalChannel::disconnected, connection, &QObject::deleteLater);
    auto reader = std::make_shared<LineReader>();
    const auto readRequest = [this, connection, reader] {
        reader->append(connection->ReadAll());
        if (const std::optional<QByteArray> line = reader->nextLine()) {
            // One request per connection.
            disconnect(connection, &LocalChannel::readyRead, this, nullptr);
            if (const std::optional<InstanceRequest> request = DecodeRequest(*line)) {
                emit requestArrived(*request, new InstanceReply(connection));
                return;
            }
        } else if (!reader->broken()) {
            return;
        }
        connection->Close();
    };
    connect(connection, &LocalChannel::readyRead, this, readRequest);
    // What the later start wrote before we took the connection up may be here already.
    readRequest();
}

const QString& SingleInstance::serverName() const
{
    return serverName_;
}

QString SingleInstance::HolderText() const
{
    const qint64 holder = lock_.recordedHolder();
    return holder > 0 ? QStringLiteral("process %1").arg(holder) : lock_.path();
}

} // namespace quillon
