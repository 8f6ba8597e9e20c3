#pragma once
// Checks that a downloaded release was signed by the maker: an Ed25519 detached
// signature (the 64 raw bytes "openssl pkeyutl -sign -rawin" writes) over the whole
// archive, verified against the public key of the installation (a PEM file).
#include <QByteArray>
#include <QString>

class SignatureVerifier
{
public:
    enum class Result { Valid, NoKey, BadKey, Unreadable, BadSignature };

    // True when the file holds an Ed25519 public key in PEM form.
    static bool hasUsableKey(const QString &publicKeyPemPath);
    static Result verifyData(const QByteArray &data, const QByteArray &signature,
                             const QString &publicKeyPemPath);
    static Result verifyFile(const QString &archivePath, const QByteArray &signature,
                             const QString &publicKeyPemPath);
    static const char *describe(Result result);

    static constexpr int kSignatureSize = 64;
    // A public key file must be a regular file of at most this size.
    static constexpr qint64 kMaxKeyFileBytes = 64 * 1024;
};
