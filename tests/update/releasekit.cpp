/*
 * Builds what an update test needs on disk: a signed release archive and an installed program
 * folder. Each object holds one key pair, made by the constructor and kept in memory, so what it
 * signs matches only the public key that the same object writes. makeRelease collects the files of
 * a release and makeArchive stages them in a temporary folder before tar packs them. Signing is a
 * separate step on the finished bytes, so a test can damage the archive or sign it with another
 * object's key. Failures come back as false or as an empty byte array.
 */
#include "releasekit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <openssl/evp.h>
#include <openssl/pem.h>

// The header keeps the key as void*, so that tests including it need no OpenSSL headers; this cast
// is the one way back to the real type.
static EVP_PKEY *pkey(void *p)
{
    return static_cast<EVP_PKEY *>(p);
}

ReleaseKit::ReleaseKit()
{
    // Yields null when OpenSSL cannot make the key, which isValid() reports; check that before
    // signing or writing the public key.
    m_key = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
}

ReleaseKit::~ReleaseKit()
{
    EVP_PKEY_free(pkey(m_key));
}

bool ReleaseKit::writePublicKey(const QString &path) const
{
    BIO *bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PUBKEY(bio, pkey(m_key));
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // data points into the memory of the BIO, so QByteArray has to copy the bytes before BIO_free
    // releases them.
    const bool ok = writeFile(path, QByteArray(data, int(size)));
    BIO_free(bio);
    return ok;
}

QByteArray ReleaseKit::sign(const QByteArray &data) const
{
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    // An Ed25519 signature is 64 bytes long; length goes in as the room available and comes back
    // as the bytes written.
    QByteArray signature(64, '\0');
    size_t length = size_t(signature.size());
    // The digest argument stays null because Ed25519 hashes the message itself, and it has to be
    // signed in one call, not in pieces.
    const bool ok = EVP_DigestSignInit(ctx, nullptr, nullptr, nullptr, pkey(m_key)) == 1
                    && EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(signature.data()), &length,
                                      reinterpret_cast<const unsigned char *>(data.constData()),
                                      size_t(data.size())) == 1;
    EVP_MD_CTX_free(ctx);
    return ok ? signature.left(int(length)) : QByteArray();
}

bool ReleaseKit::signFile(const QString &path, const QString &signaturePath) const
{
    return writeFile(signaturePath, sign(readFile(path)));
}

bool ReleaseKit::makeArchive(const QString &archivePath, const QMap<QString, QByteArray> &files,
                             const QStringList &executables)
{
    QTemporaryDir staging;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        // A key such as "files/bin/data.bin" holds folders, so the parent folder is made before
        // the file is written.
        const QString path = staging.filePath(it.key());
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!writeFile(path, it.value()))
            return false;
        if (executables.contains(it.key())
            && !QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther))
            return false;
    }
    QProcess tar;
    // Packing "." from inside the staging folder keeps its temporary path out of the entry names.
    // The folder goes when staging leaves scope, so tar must be waited for here.
    tar.start(QStringLiteral("tar"), {QStringLiteral("-czf"), archivePath, QStringLiteral("-C"),
                                      staging.path(), QStringLiteral(".")});
    return tar.waitForFinished(30000) && tar.exitStatus() == QProcess::NormalExit && tar.exitCode() == 0;
}

bool ReleaseKit::writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

QByteArray ReleaseKit::readFile(const QString &path)
{
    QFile file(path);
    // An unreadable file and an empty one both give an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray ReleaseKit::infoJson(const QString &version)
{
    return QStringLiteral("{\n  \"appid\": \"com.nuvik.zovoz\",\n  \"version\": \"%1\"\n}\n").arg(version).toUtf8();
}

static QByteArray installHelper()
{
    return ReleaseKit::readFile(QStringLiteral(ZOVOZ_SOURCE_DIR "/packaging/zovoz-install-update"));
}

bool ReleaseKit::makeInstalledCopy(const QString &app, const QString &version, const QByteArray &program) const
{
    const QString bin = app + QStringLiteral("/files/bin");
    const auto executable = [](const QString &path) {
        return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                               | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    };
    // The && chain stops at the first failure, and its order matters: the folder comes before its
    // files, and each program is written before its mode is set to 0755.
    return QDir().mkpath(bin) && writeFile(app + QStringLiteral("/info"), infoJson(version))
           && writeFile(bin + QStringLiteral("/NuvikZovoz"), program) && executable(bin + QStringLiteral("/NuvikZovoz"))
           && writeFile(bin + QStringLiteral("/zovoz-install-update"), installHelper())
           && executable(bin + QStringLiteral("/zovoz-install-update"))
           && writeFile(bin + QStringLiteral("/deploy.ini"), "[Update]\npublicKey=release.pem\n")
           && writePublicKey(bin + QStringLiteral("/release.pem"));
}

bool ReleaseKit::makeRelease(const QString &archivePath, const QString &version, const QByteArray &program,
                             const QMap<QString, QByteArray> &extraFiles)
{
    // Works on a copy, and insert() replaces an equal key: an extra file named "info" would lose
    // to the generated one.
    QMap<QString, QByteArray> files = extraFiles;
    files.insert(QStringLiteral("info"), infoJson(version));
    files.insert(QStringLiteral("files/bin/NuvikZovoz"), program);
    files.insert(QStringLiteral("files/bin/zovoz-install-update"), installHelper());
    return makeArchive(archivePath, files,
                       {QStringLiteral("files/bin/NuvikZovoz"), QStringLiteral("files/bin/zovoz-install-update")});
}
