// Scan mode: the page under the camera outlined on the live picture, scanned by
// itself when it lies still (or at once by "拍照"), and the scans in the gallery.
// Finding and straightening run on the scanner's own thread.
#include "mainwindow/mainwidget.h"
#include "ui_mainwidget.h"

#include "app/globals.h"
#include "app/logging.h"
#include "canvas/graphicsview.h"
#include "gallery/gallerymodel.h"
#include "mainwindow/toolbars/controlmenu.h"
#include "scan/pagescanner.h"

#include <QThread>

void MainWidget::setUpScanning()
{
    auto *control = ui->toolBarMidRight;
    // Refused (no camera picture): the pop-up shows the real state at its next opening.
    connect(control, &MainToolBar_MidRight::scanToggled, this, [this](bool on) { setScanning(on); });
    connect(control, &MainToolBar_MidRight::enhanceToggled, this, &MainWidget::setScanEnhance);
    connect(control, &MainToolBar_MidRight::controlMenuOpening, this, [this](ControlMenu *menu) {
        menu->setScanState(liveViewUsesCamera() || m_scanning, m_scanning, m_scanEnhance);
    });
    connect(ui->toolbarRight->model(), &GalleryModel::pictureRemoved, this,
            [this](int, quint64 key) { m_scanOriginals.remove(key); });
}

bool MainWidget::setScanning(bool scanning)
{
    if (scanning == m_scanning)
        return true;
    if (scanning && !liveViewUsesCamera())
        return false;
    m_scanning = scanning;
    qCInfo(lcScan) << (scanning ? "scan mode on" : "scan mode off");
    if (scanning) {
        startScanThread();
        QMetaObject::invokeMethod(m_scanner, &PageScanner::restart);
    }
    ui->label_display->view()->setPageOutline(QPolygonF());
    return true;
}

void MainWidget::setScanEnhance(bool enhance)
{
    m_scanEnhance = enhance;
    if (m_scanner)
        m_scanner->setEnhance(enhance);
}

void MainWidget::startScanThread()
{
    if (m_scanner)
        return;
    m_scanThread = new QThread;
    m_scanThread->setObjectName(QStringLiteral("scan"));
    m_scanner = new PageScanner;
    m_scanner->setEnhance(m_scanEnhance);
    m_scanner->moveToThread(m_scanThread);
    connect(m_scanner, &PageScanner::outlineChanged, this, [this](const QPolygonF &corners) {
        if (m_scanning && onLivePage() && liveViewUsesCamera())
            ui->label_display->view()->setPageOutline(corners);
    });
    connect(m_scanner, &PageScanner::pageScanned, this, &MainWidget::onPageScanned);
    m_scanThread->start();
}

void MainWidget::onPageScanned(const ScannedPage &page)
{
    // A scan asked for just before scan mode ended still counts: it was asked for.
    if (page.picture.isNull())
        return;
    ui->toolbarRight->addItem(QPixmap::fromImage(page.picture), e_rotation + e_defaultAngle);
    GalleryModel *model = ui->toolbarRight->model();
    const quint64 key = model->keyAt(model->count() - 1);
    model->markScan(key);
    ScannedPage kept = page;
    kept.picture = QImage(); // the gallery has it
    m_scanOriginals.insert(key, kept);
    ui->toolBarMidRight->setScanCount(++m_scanCount);
    qCInfo(lcScan) << "page scanned:" << page.picture.size() << (page.corners.isEmpty() ? "whole picture" : "straightened");
}

void MainWidget::shutDownScanThread()
{
    if (!m_scanThread)
        return;
    m_scanner->disconnect(this);
    m_scanThread->quit();
    m_scanThread->wait();
    delete m_scanner;
    delete m_scanThread;
    m_scanner = nullptr;
    m_scanThread = nullptr;
}
