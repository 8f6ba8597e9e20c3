#pragma once
// The recognition settings of one run, read from the deployment settings. The keys
// are secrets: nothing here ever logs or shows them.
#include <QString>

class OcrServiceConfig
{
public:
    enum class Engine { Auto, Cloud, Local };

    QString baseUrl;
    QString apiKey;
    QString secretKey;
    Engine engine = Engine::Auto;
    int tokenTimeoutMs = 15000;
    int requestTimeoutMs = 30000;

    static OcrServiceConfig fromDeployment();
    static Engine engineFromText(const QString &text);

    // Address and both keys present, and the address is one the keys may be sent
    // to: HTTPS, or plain HTTP to this machine only (a local stand-in service).
    bool cloudConfigured() const;
    bool baseUrlSafeForKeys() const;

    // Which engines a run uses, in order.
    bool triesCloud() const;
    bool localAfterCloudFailure() const { return engine == Engine::Auto; }
    bool usesLocalWithoutCloud() const;
};
