// whiteboard-host [plug-in path]: shows a whiteboard page with a button that
// switches to the embedded camera window.
#include "whiteboardhost.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString plugin = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                    : QStringLiteral(ZOVOZ_DEFAULT_PLUGIN);
    WhiteboardHost host;
    QString error;
    if (!host.loadPlugin(plugin, &error)) {
        QTextStream(stderr) << "cannot load " << plugin << ": " << error << "\n";
        return 1;
    }
    host.resize(1280, 800);
    host.show();
    return app.exec();
}
