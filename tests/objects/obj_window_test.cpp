// The controller driven by real mouse and key events of a window: objects created, selected,
// moved, resized, bent, copied, pasted and deleted, as a book window routes its events.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include "obj_fixture.h"
#include "objects/obj_syori.h"
#include "platform/ui/canvas.h"

namespace {

// A sheet window as far as the object layer sees it: every mouse event goes to the controller
// first, the sheet is repainted after a change, Delete and Ctrl+C / Ctrl+V act on objects.
class SheetWindow : public QWidget {
 public:
  explicit SheetWindow(CMyObjSyori& syori) : m_syori(syori) {
    setFixedSize(300, 300);
    setMouseTracking(true);
    m_front = plat::MakeBackBuffer(300, 300);
    m_syori.SetWindow(&m_front, this);
    CMyObj::SetScale(1.0, 1.0);
    Repaint();
  }
  void Repaint() {
    m_front = plat::MakeBackBuffer(300, 300);
    plat::Canvas dc(m_front);
    m_syori.DrawAllScreen(dc, kMaskAllPanes);
  }
  int lastUp = 0;
  int lastButton = -1;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    m_syori.MouseDown(e->pos().x(), e->pos().y(), (e->modifiers() & Qt::ShiftModifier) ? 1 : 0);
    Repaint();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    int cursor = 0;
    m_syori.MouseMove(e->pos().x(), e->pos().y(), &cursor);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    lastUp = m_syori.MouseUp(e->pos().x(), e->pos().y());
    if (lastUp == 2) lastButton = m_syori.GetPressedButtonValue();
    Repaint();
  }
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Delete) m_syori.KeyDown(46);
    if (e->matches(QKeySequence::Copy)) m_syori.CopySelected();
    if (e->matches(QKeySequence::Paste)) m_syori.PasteAt(200, 200);
    Repaint();
  }
  void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, m_front); }

 private:
  CMyObjSyori& m_syori;
  QImage m_front;
};

class ObjWindowTest : public ObjTest {
 protected:
  void SetUp() override {
    ObjTest::SetUp();
    syori.SetList(&list);
    syori.SetGridSnap(0);
  }
  void Drag(SheetWindow& w, QPoint from, QPoint to, Qt::KeyboardModifiers mods = {}) {
    QTest::mousePress(&w, Qt::LeftButton, mods, from);
    QTest::mouseMove(&w, (from + to) / 2);
    QTest::mouseMove(&w, to);
    QTest::mouseRelease(&w, Qt::LeftButton, mods, to);
  }
  CMyObjList list;
  CMyObjSyori syori;
};

TEST_F(ObjWindowTest, EditingWithMouseAndKeys) {
  SheetWindow w(syori);
  // Create a box and an elbow connector.
  syori.SetCreateKind(56, 0, 0);
  Drag(w, {20, 20}, {80, 60});
  ASSERT_EQ(list.CountLive(), 1);
  CMyObj* box = list.GetAt(0);
  EXPECT_EQ(box->GetX2(), 80);
  syori.SetCreateKind(57, 20, 1);
  Drag(w, {150, 150}, {200, 250});
  ASSERT_EQ(list.CountLive(), 2);
  CMyObj* elbow = list.GetAt(1);
  // Select and move the box.
  QTest::mouseClick(&w, Qt::LeftButton, {}, {250, 20});
  Drag(w, {50, 40}, {70, 50});
  EXPECT_EQ(box->GetX1(), 40);
  EXPECT_EQ(box->GetY1(), 30);
  EXPECT_EQ(w.lastUp, 1);
  // Resize it by point 2.
  Drag(w, {100, 70}, {120, 90});
  EXPECT_EQ(box->GetX2(), 120);
  EXPECT_EQ(box->GetY2(), 90);
  // Bend the connector at its handle (x2, y1).
  QTest::mouseClick(&w, Qt::LeftButton, {}, {150, 200});
  ASSERT_EQ(list.GetSelectedFlag(1), 1);
  Drag(w, {200, 150}, {200, 130});
  EXPECT_EQ(elbow->GetBendState(), 2);
  EXPECT_EQ(elbow->GetBendY(), 130);
  // Copy the box and paste it.
  QTest::mouseClick(&w, Qt::LeftButton, {}, {60, 60});
  QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(&w, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(list.CountLive(), 3);
  EXPECT_EQ(list.GetAt(2)->GetX1(), 200);
  EXPECT_EQ(list.GetAt(2)->GetX2() - list.GetAt(2)->GetX1(), 80);
  // Delete the pasted copy.
  QTest::keyClick(&w, Qt::Key_Delete);
  EXPECT_EQ(list.CountLive(), 2);
  EXPECT_FALSE(list.GetAt(2)->IsLive());
}

TEST_F(ObjWindowTest, MacroButtonsReportTheirValue) {
  int i = list.Add(58, 0, 0, 0);
  list.GetAt(i)->SetPoints(100, 100, 180, 140);
  list.GetAt(i)->SetButtonValue(6);
  SheetWindow w(syori);
  QTest::mouseClick(&w, Qt::LeftButton, {}, {140, 120});
  EXPECT_EQ(w.lastUp, 2);
  EXPECT_EQ(w.lastButton, 6);
  EXPECT_EQ(list.GetSelectedCount(), 0);
}

}  // namespace
