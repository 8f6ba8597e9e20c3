/*
 * Builds the result card once, in the constructor, and from then on only reacts: button clicks
 * arrive as signals, dragging of the card through an event filter. The lines passed in decide
 * between two states, text with copy and export or advice with redo. They stay in m_lines
 * unchanged, so copying reads the text box with the user's edits while exporting writes the lines
 * as they were recognised. Messages to the user share the single m_tip.
 */
#include "ocr/ocrresultwidget.h"

#include "app/deployconfig.h"
#include "app/publicfunction.h"
#include "ocr/ocrtextexporter.h"
#include "ui_ocrresultwidget.h"
#include "widgets/messagebox_tip.h"
#include "widgets/palette.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QUrl>

// The order matters: setupUi() creates the children that the other steps use, and initWidget()
// hides the buttons that fillView() shows again when there is text. Calling fillView() first would
// leave a card with text but no copy or export buttons.
OCRResultWidget::OCRResultWidget(QStringList lines, QWidget *parent)
    : QWidget(parent), ui(new Ui::OCRResultWidget), m_lines(std::move(lines))
{
    ui->setupUi(this);
    // The veil takes every click outside the card, so nothing below reacts.
    setAttribute(Qt::WA_NoMousePropagation);
    initWidget();
    resizeWidget();
    // Watching the frame from here lets eventFilter() move the card without a subclass of its own.
    ui->frame->installEventFilter(this);
    fillView();
}

OCRResultWidget::~OCRResultWidget()
{
    delete ui;
}

// Puts the card in a neutral state, with neither the advice nor the text buttons visible, and
// makes the connections. fillView() then picks the state.
void OCRResultWidget::initWidget()
{
    // Copying a selection needs one, so the button stays disabled until onSelectionChanged() sees
    // text that is not blank.
    ui->pushButton_copy->setEnabled(false);
    ui->pushButton_copy->hide();
    ui->pushButton_copyAll->hide();
    ui->pushButton_export->hide();
    ui->frame_2->hide();

    // Being a child, the tip is deleted together with this widget. The qualified call picks
    // QWidget's own hide(), whatever MessageBox_Tip may declare under that name.
    m_tip = new MessageBox_Tip(this);
    m_tip->QWidget::hide();

    // The contact page is an installation setting; without one there is nothing
    // to offer in the third hint.
    const QString contact = DeployConfig::contactUrl();
    // The button's text is also the data: onBtnContactUsClicked() reads the address back from it,
    // so a friendlier caption here would break the link.
    ui->pushButton_contactUs->setText(contact);
    ui->label_tip_4->setVisible(!contact.isEmpty());
    ui->pushButton_contactUs->setVisible(!contact.isEmpty());

    connect(ui->pushButton_copy, &QPushButton::clicked, this, &OCRResultWidget::onBtnCopyClicked);
    connect(ui->pushButton_copyAll, &QPushButton::clicked, this, &OCRResultWidget::onBtnCopyAllClicked);
    connect(ui->pushButton_export, &QPushButton::clicked, this, &OCRResultWidget::onBtnExportClicked);
    // Redo is only passed on as a signal; this widget neither starts a new run nor closes itself.
    connect(ui->pushButton_redo, &QPushButton::clicked, this, &OCRResultWidget::redoSignal);
    // Deletion waits until control is back in the event loop, so the button is not destroyed
    // inside its own click. The widget must therefore be created with new.
    connect(ui->pushButton_close, &QPushButton::clicked, this, &QObject::deleteLater);
    connect(ui->textEdit, &QTextEdit::selectionChanged, this, &OCRResultWidget::onSelectionChanged);
    connect(ui->pushButton_contactUs, &QPushButton::clicked, this, &OCRResultWidget::onBtnContactUsClicked);
}

// The number of lines decides, not their content: a list holding one empty string still counts as
// text and shows an empty box.
void OCRResultWidget::fillView()
{
    if (m_lines.isEmpty()) {
        ui->frame_2->show();
        ui->textEdit->hide();
        return;
    }
    // Recognised text comes from outside: as rich text "a < b" would lose words and
    // an <img> tag would make the box load a local file. One call also keeps a
    // reply of many lines from holding the window line by line.
    ui->textEdit->setAcceptRichText(false);
    ui->textEdit->setPlainText(m_lines.join(QLatin1Char('\n')));
    // Redo belongs to the advice state, so it goes as soon as there is text to show.
    ui->pushButton_redo->hide();
    ui->pushButton_copy->show();
    ui->pushButton_copyAll->show();
    ui->pushButton_export->show();
}

// Sets fixed sizes, fonts and style sheets in one pass. Nothing here depends on the lines, so it
// may run before fillView().
void OCRResultWidget::resizeWidget()
{
    // The scale is cut to a whole number, 1.5 becoming 1, and serves further down as the border
    // width of the outlined buttons.
    const int s = int(PublicFunction::getScaling());
    ui->frame->setFixedSize(S(568), S(554));
    // The #frame selector limits the white background and the rounding to the card itself; without
    // it the child widgets would take them on too.
    ui->frame->setStyleSheet(QStringLiteral("#frame{background: white; border-radius:%1px;}").arg(S(18)));
    ui->pushButton_close->setFixedSize(S(18), S(18));
    ui->horizontalLayout_3->setSpacing(S(20));

    QFont font;
    font.setPixelSize(S(16));
    ui->label_title->setFont(font);
    ui->textEdit->setFont(font);
    for (QPushButton *button : {ui->pushButton_redo, ui->pushButton_copy, ui->pushButton_copyAll,
                                ui->pushButton_export}) {
        button->setFixedSize(S(108), S(42));
        button->setFont(font);
    }

    ui->textEdit->setContentsMargins(S(20), S(20), S(20), S(20));
    // The colour macros have to be string literals, as they are joined to their neighbours at
    // compile time. One arg() call replaces every occurrence of the lowest marker, so the second
    // value fills all four paddings.
    ui->textEdit->setStyleSheet(
        QStringLiteral("QTextEdit{ background-attachment: scroll;background:" ZOVOZ_CSS_LIGHT "; color:" ZOVOZ_CSS_DARK_TEXT "; "
                       "border-radius:%1px; padding: %2 %2 %2 %2;}")
            .arg(S(4))
            .arg(S(20)));
    // Giving the add-line and sub-line parts no height removes the arrow buttons, which leaves
    // only the handle on a clear track.
    ui->textEdit->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical{width:%1px; background:transparent;}QScrollBar::handle:vertical{width:%1px; "
                       "background:rgb(204, 204, 204);border-radius:%2px;}QScrollBar::add-line:vertical{height:0px;}"
                       "QScrollBar::sub-line:vertical{height:0px;}QScrollBar::add-page:vertical,QScrollBar::sub-page:"
                       "vertical{background:transparent;}")
            .arg(S(8))
            .arg(S(4)));
    ui->textEdit->horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal{height:%1px; background:transparent;}QScrollBar::handle:horizontal{height:"
                       "%1px; background:rgb(204, 204, 204);border-radius:%2px;}QScrollBar::add-line:horizontal{width:"
                       "0px;}QScrollBar::sub-line:horizontal{width:0px;}QScrollBar::add-page:horizontal,QScrollBar::"
                       "sub-page:horizontal{background:transparent;}")
            .arg(S(8))
            .arg(S(4)));
    ui->label_icon->setFixedSize(S(96), S(110));

    const QString outlined = QStringLiteral("QPushButton{border:%1px solid " ZOVOZ_CSS_ACCENT "; border-radius:%2px; "
                                            "color: " ZOVOZ_CSS_ACCENT "; background: transparent;}")
                                 .arg(s)
                                 .arg(S(4));
    ui->pushButton_redo->setStyleSheet(outlined);
    ui->pushButton_copyAll->setStyleSheet(outlined);
    ui->pushButton_copy->setStyleSheet(
        outlined + QStringLiteral("QPushButton::!enabled{border:none; background:rgb(204,204,204);color:white;}"));
    ui->pushButton_export->setStyleSheet(
        QStringLiteral("QPushButton{border:none; background:" ZOVOZ_CSS_ACCENT ";border-radius:%1px; color: white;}")
            .arg(S(4)));
    ui->frame_2->setStyleSheet(
        QStringLiteral("#frame_2{background:" ZOVOZ_CSS_LIGHT "; color:" ZOVOZ_CSS_DARK_TEXT "; border-radius:%1px; }").arg(S(4)));
}

void OCRResultWidget::copyText(const QString &text)
{
    QApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

// Centres the tip and then shifts it down a little. In a window 1000 wide, a tip 200 wide gets x =
// 400. The position is worked out from the current sizes at each call, and raise() lifts the tip
// above its sibling widgets.
void OCRResultWidget::showMBoxTip(const QString &text)
{
    m_tip->setText(text);
    m_tip->move((width() - m_tip->width()) / 2, (height() - m_tip->height()) / 2 + S(50));
    m_tip->show();
    m_tip->raise();
}

// A selection of nothing but blanks or line breaks is empty after trimming and leaves the button
// disabled.
void OCRResultWidget::onSelectionChanged()
{
    ui->pushButton_copy->setEnabled(!ui->textEdit->textCursor().selectedText().trimmed().isEmpty());
}

// Trimming affects the two ends only: blanks and line breaks inside the selection are copied as
// they are.
void OCRResultWidget::onBtnCopyClicked()
{
    // Plain text with line feeds, not the paragraph separators selectedText() gives.
    const QString selected = ui->textEdit->textCursor().selection().toPlainText().trimmed();
    if (selected.isEmpty()) {
        showMBoxTip(tr("请选中需要复制的文本"));
        return;
    }
    copyText(selected);
    showMBoxTip(tr("已复制"));
}

// Takes the box as it stands now, including what the user typed or deleted, and needs no
// selection.
void OCRResultWidget::onBtnCopyAllClicked()
{
    copyText(ui->textEdit->toPlainText().trimmed());
    showMBoxTip(tr("已复制"));
}

void OCRResultWidget::onBtnExportClicked()
{
    const QString name = QFileDialog::getSaveFileName(
        this, tr("导出文件"), OcrTextExporter::proposedName(QDateTime::currentDateTime()),
        tr("文件类型 (*.txt)"));
    // The dialog returns an empty name when it is cancelled, which ends the export without a
    // message.
    if (name.isEmpty())
        return;
    exportTo(name);
}

QString OCRResultWidget::exportTo(const QString &chosenName)
{
    const QString fileName = OcrTextExporter::withTxtSuffix(chosenName);
    // One message covers a failed open, a short write and a failed commit, because write() reports
    // them all as false.
    if (!OcrTextExporter::write(fileName, m_lines)) {
        showMBoxTip(tr("文件打开失败"));
        return QString();
    }
    showMBoxTip(tr("已导出"));
    return fileName;
}

void OCRResultWidget::onBtnContactUsClicked()
{
    // fromUserInput() also accepts a setting without a scheme and completes a bare host name to a
    // web address. The minimise signal goes out only if the desktop accepted the request, so a
    // failed attempt leaves things as they are.
    const QUrl url = QUrl::fromUserInput(ui->pushButton_contactUs->text());
    if (QDesktopServices::openUrl(url))
        emit showMinimizeSignal();
}

// Drags the card by its frame. The press stores the grab point inside the frame, and each move
// subtracts it so that the card does not jump to the pointer: grabbed at (30, 10) with the pointer
// at (500, 300), it moves to (470, 290). The events are observed, not consumed, since the base
// class decides the return value.
bool OCRResultWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ui->frame) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_dragging = true;
            m_grabOffset = static_cast<QMouseEvent *>(event)->pos();
            break;
        case QEvent::MouseMove:
            if (m_dragging)
                ui->frame->move(static_cast<QMouseEvent *>(event)->globalPos() - m_grabOffset);
            break;
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OCRResultWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Black at alpha 150 of 255 is about 59 percent opaque. It covers the whole widget, and the
    // card is a child and so is painted on top.
    painter.fillRect(rect(), QColor(0, 0, 0, 150));
}
