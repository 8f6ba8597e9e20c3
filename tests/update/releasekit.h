#pragma once
// Test releases: an Ed25519 key pair, signatures, and a gzip tar archive of files.
#include <QByteArray>
#include <QMap>
#include <QString>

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

    // Packs files (name -> content) into a .tar.gz the way a release is packed.
    static bool makeArchive(const QString &archivePath, const QMap<QString, QByteArray> &files);
    static bool writeFile(const QString &path, const QByteArray &content);
    static QByteArray readFile(const QString &path);

private:
    void *m_key = nullptr;
};
