/*
 * Shows a short message with an optional button that opens a folder, and hides itself by a timer.
 * showMessage() stores the folder, fits the width to the text and starts the timer; a click on the
 * button leads to openFolder(), which uses the folder stored last.
 */
#include "recording/recordingnotice.h"

#include "app/publicfunction.h"
#include "widgets/custompushbutton.h"
#include "widgets/panelpainter.h"
#include "widgets/palette.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QTimer>

RecordingNotice::RecordingNotice(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setStyleSheet(QStringLiteral("QLabel{color:white;}"));
    // File names in the message are shown as they are, even when they contain something that looks
    // like markup.
    m_label->setTextFormat(Qt::PlainText);
    layout->addWidget(m_label);
    m_open = new CustomPushButton(this);
    m_open->setText(tr("打开文件夹"));
    layout->addWidget(m_open);
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &QWidget::hide);
    connect(m_open, &QPushButton::clicked, this, &RecordingNotice::openFolder);
    resize();
    hide();
}

void RecordingNotice::resize()
{
    setFixedHeight(S(50));
    QFont font = this->font();
    font.setPixelSize(S(18));
    m_label->setFont(font);
    font.setPixelSize(S(16));
    m_open->setFont(font);
    m_open->setFixedHeight(S(34));
    m_open->setStyleSheet(QStringLiteral("QPushButton{background:white;color:" ZOVOZ_CSS_ACCENT ";border:none;"
                                         "border-radius:%1px;padding:0 %2px;}")
                              .arg(S(4))
                              .arg(S(12)));
    // These margins suit a visible button; showMessage() sets them again for each message, with a
    // wider right edge when there is no button.
    layout()->setContentsMargins(S(25), 0, S(10), 0);
    layout()->setSpacing(S(16));
}

QString RecordingNotice::text() const
{
    return m_label->text();
}

void RecordingNotice::showMessage(const QString &text, const QString &folder)
{
    m_folder = folder;
    m_label->setText(text);
    m_open->setVisible(!folder.isEmpty());
    if (folder.isEmpty())
        layout()->setContentsMargins(S(25), 0, S(25), 0);
    else
        layout()->setContentsMargins(S(25), 0, S(10), 0);
    adjustSize();
    // The size hint comes from the layout, so the width fixed for an earlier message does not
    // limit this one.
    setFixedWidth(sizeHint().width());
    show();
    raise();
    // Starting a running timer begins its time anew, so a message that replaces another is shown
    // for its full time.
    m_timer->start(folder.isEmpty() ? kVisibleMs : kVisibleWithFolderMs);
}

QString RecordingNotice::openerScriptPath()
{
    return QStringLiteral("%1/openXdgOpen.sh").arg(QCoreApplication::applicationDirPath());
}

// The folder goes to the script as an argument of its own; no shell parses it.
void RecordingNotice::openFolder()
{
    // Listeners hear of the request before the script is started, whether or not it can run.
    emit openFolderRequested(m_folder);
    QProcess::startDetached(openerScriptPath(), QStringList() << m_folder);
    hide();
}

void RecordingNotice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillPath(PanelPainter::panelPath(QRectF(rect()), height() / 2), QColor(0, 0, 0, 200));
}
