/*
 * Checks a detached Ed25519 signature over a block of data or a whole file against a public key in
 * a PEM file. A file is mapped into memory and passed to the same check as plain data, so both
 * ways share one verdict. The key is read from disk again on each check and nothing is cached, so
 * a replaced key file takes effect at the next call. OpenSSL objects are held by smart pointers,
 * which free them on every early return.
 */
#include "update/signatureverifier.h"

#include <QFile>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <cerrno>
#include <limits>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct PkeyDeleter
{
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct MdCtxDeleter
{
    void operator()(EVP_MD_CTX *ctx) const { EVP_MD_CTX_free(ctx); }
};
using PkeyPtr = std::unique_ptr<EVP_PKEY, PkeyDeleter>;

// Only a regular file of a key's size: a named pipe would block the open or the
// read for ever, a device could be read without end. Opening without blocking and
// checking the opened file leaves no gap for a swap between check and read.
QByteArray readKeyFile(const QString &path)
{
    // O_NOCTTY keeps a terminal device from becoming the controlling terminal, and O_CLOEXEC keeps
    // the descriptor out of programs started meanwhile.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray content;
    struct stat info {};
    // The size limit also makes the casts to int below lossless.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0
        && info.st_size <= SignatureVerifier::kMaxKeyFileBytes) {
        content.resize(int(info.st_size));
        qint64 done = 0;
        // One read may bring fewer bytes than asked, so the loop goes on from done; a signal
        // before any data just repeats the read.
        while (done < content.size()) {
            const ssize_t n = ::read(fd, content.data() + done, size_t(content.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        // Cuts off the unfilled tail when the file shrank or a read failed after the size was
        // taken.
        content.truncate(int(done));
    }
    ::close(fd);
    return content;
}

// Keys of any other type are refused: a release is signed with Ed25519 only.
PkeyPtr loadEd25519Key(const QString &pemPath)
{
    if (pemPath.isEmpty())
        return nullptr;
    const QByteArray pem = readKeyFile(pemPath);
    if (pem.isEmpty())
        return nullptr;
    // The BIO reads straight from pem without copying it, so pem must outlive it. The parsed key
    // is independent of both.
    BIO *bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    if (!bio)
        return nullptr;
    PkeyPtr key(PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr));
    BIO_free(bio);
    if (key && EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        key.reset();
    return key;
}

} // namespace

bool SignatureVerifier::hasUsableKey(const QString &publicKeyPemPath)
{
    return loadEd25519Key(publicKeyPemPath) != nullptr;
}

SignatureVerifier::Result SignatureVerifier::verifyData(const QByteArray &data,
                                                        const QByteArray &signature,
                                                        const QString &publicKeyPemPath)
{
    // An empty path means no key was configured and is reported apart from a key that was named
    // but cannot be used.
    if (publicKeyPemPath.isEmpty())
        return Result::NoKey;
    const PkeyPtr key = loadEd25519Key(publicKeyPemPath);
    if (!key)
        return Result::BadKey;
    // The key is judged before the signature, so a wrong length is reported only once the key is
    // known to be usable.
    if (signature.size() != kSignatureSize)
        return Result::BadSignature;
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    // No digest is named because Ed25519 hashes the message itself; OpenSSL refuses the setup if
    // one is given.
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return Result::BadKey;
    const int ok = EVP_DigestVerify(ctx.get(),
                                    reinterpret_cast<const unsigned char *>(signature.constData()),
                                    size_t(signature.size()),
                                    reinterpret_cast<const unsigned char *>(data.constData()),
                                    size_t(data.size()));
    // OpenSSL answers 1 for a match, 0 for a mismatch and possibly a negative number for an error,
    // so only an exact 1 may count as valid.
    return ok == 1 ? Result::Valid : Result::BadSignature;
}

SignatureVerifier::Result SignatureVerifier::verifyFile(const QString &archivePath,
                                                        const QByteArray &signature,
                                                        const QString &publicKeyPemPath)
{
    if (publicKeyPemPath.isEmpty())
        return Result::NoKey;
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        return Result::Unreadable;
    // The size is cast to int for the byte array below; a larger file would be cut or wrapped by
    // it.
    if (file.size() > std::numeric_limits<int>::max())
        return Result::Unreadable;
    // An empty file cannot be mapped, so it is checked as an empty message.
    if (file.size() == 0)
        return verifyData(QByteArray(), signature, publicKeyPemPath);
    // Ed25519 signs the message in one piece; mapping avoids a second copy of a
    // large archive.
    uchar *mapped = file.map(0, file.size());
    if (!mapped)
        return verifyData(file.readAll(), signature, publicKeyPemPath);
    // fromRawData only points into the mapping, so the check must finish before unmap.
    const Result result = verifyData(
        QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), int(file.size())),
        signature, publicKeyPemPath);
    file.unmap(mapped);
    return result;
}

const char *SignatureVerifier::describe(Result result)
{
    switch (result) {
    case Result::Valid: return "signature valid";
    case Result::NoKey: return "no public key configured (Update/publicKey)";
    case Result::BadKey: return "public key missing, unreadable or not Ed25519";
    case Result::Unreadable: return "archive unreadable";
    case Result::BadSignature: return "signature does not match the archive";
    }
    return "unknown";
}
