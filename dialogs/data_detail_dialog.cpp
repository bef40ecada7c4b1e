/*
 * Builds a read-only, unwrapped text view on a pale yellow background that fills the dialog edge
 * to edge. The variant passed at construction sets the title and, once the dialog is shown,
 * whether it stays where QDialog places it or moves to the centre of the primary screen.
 */
#include "dialogs/data_detail_dialog.h"

#include <QGuiApplication>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/ui/qstring_text.h"

TfrmDataDetail::TfrmDataDetail(QWidget* owner, Variant variant) : QDialog(owner), m_variant(variant) {
  setWindowTitle(plat::ToQString(variant == Variant::KavMacro ? u"コンソール表示" : u"データ詳細"));
  resize(585, 134);
  mem_Main = new QPlainTextEdit(this);
  mem_Main->setReadOnly(true);
  mem_Main->setLineWrapMode(QPlainTextEdit::NoWrap);
  mem_Main->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  mem_Main->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Background COLORREF 0x99FFFF: red FF, green FF, blue 99.
  QPalette pal = mem_Main->palette();
  pal.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0x99));
  mem_Main->setPalette(pal);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(mem_Main);
}

void TfrmDataDetail::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Recentring runs after the base showEvent, so it replaces QDialog's placement; centring
  // frameGeometry centres the whole window including its frame.
  if (m_variant != Variant::KavMacro) return;  // QDialog centres itself on its owner
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
  }
}
