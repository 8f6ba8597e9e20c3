#pragma once
// Test releases: an Ed25519 key pair, signatures, and a gzip tar archive of files.
#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

class ReleaseKit
{
public:
    ReleaseKit();
    ~ReleaseKit();
    ReleaseKit(const ReleaseKit &) = delete;
    ReleaseKit &operator=(const ReleaseKit &) = delete;

    bool isValid() const { return m_key != nullptr; }
    bool writePublicKey(const QString &path) const;
    QByteArray sign(const QByteArray &data) const;
    bool signFile(const QString &path, const QString &signaturePath) const;

    // Packs files (name -> content) into a .tar.gz the way a release is packed;
    // the names in `executables` get mode 0755.
    static bool makeArchive(const QString &archivePath, const QMap<QString, QByteArray> &files,
                            const QStringList &executables = {});

    // The "info" file of the application at a version.
    static QByteArray infoJson(const QString &version);
    // A copy of the program laid out as the package installs it, below `app`: info,
    // files/bin with the program, the real install helper, a deploy.ini naming this
    // kit's public key; returns false when something could not be written.
    bool makeInstalledCopy(const QString &app, const QString &version, const QByteArray &program) const;
    // A release of that layout (info and files/) with the program and extra files.
    static bool makeRelease(const QString &archivePath, const QString &version, const QByteArray &program,
                            const QMap<QString, QByteArray> &extraFiles = {});
    static bool writeFile(const QString &path, const QByteArray &content);
    static QByteArray readFile(const QString &path);

private:
    void *m_key = nullptr;
};
