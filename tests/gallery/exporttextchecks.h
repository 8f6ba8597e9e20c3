#pragma once
// What the export dialog shows at its end, checked as the teacher sees it: every
// line of each text label fits the label, and each label lies inside the panel.
#include "gallery/exportfilewidget.h"
#include "ui_exportfilewidget.h"

#include <QLabel>
#include <QtTest>

namespace ExportTextChecks {
inline void verifyLabelFits(QLabel *label, QWidget *panel)
{
    QVERIFY2(label->isVisible(), qPrintable(label->objectName()));
    const int lines = label->text().count('\n') + 1;
    const int needed = qMax(label->heightForWidth(label->width()), lines * label->fontMetrics().lineSpacing());
    QVERIFY2(label->height() >= needed,
             qPrintable(QString("%1 is %2 px high, its %3 lines need %4")
                            .arg(label->objectName()).arg(label->height()).arg(lines).arg(needed)));
    const QRect inPanel(label->mapTo(panel, QPoint(0, 0)), label->size());
    QVERIFY2(panel->rect().contains(inPanel), qPrintable(label->objectName() + " sticks out of the panel"));
}

inline void verifyEndTextVisible(ExportFileWidget *dialog)
{
    QVERIFY(dialog->form()->label_text->text().contains(QStringLiteral("另有1张图片无法写入")));
    QVERIFY(dialog->folderLabel()->text().startsWith(QStringLiteral("保存位置：")));
    verifyLabelFits(dialog->form()->label_text, dialog->form()->frame);
    verifyLabelFits(dialog->folderLabel(), dialog->form()->frame);
    verifyLabelFits(dialog->form()->label_progress, dialog->form()->frame);
}
} // namespace ExportTextChecks
