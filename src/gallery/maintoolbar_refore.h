#pragma once
// The narrow one-button bar beside the toolbars that moves them to the other side.
#include <QPixmap>
#include <QWidget>

namespace Ui {
class MainToolBar_Refore;
}

class MainToolBar_Refore : public QWidget
{
    Q_OBJECT
public:
    explicit MainToolBar_Refore(QWidget *parent = nullptr);
    ~MainToolBar_Refore() override;

    void resize();
    int getBorder() const;
    void mSetIcon(const QPixmap &icon);
    Ui::MainToolBar_Refore *form() const { return ui; }

signals:
    void btnClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui::MainToolBar_Refore *ui;
};
