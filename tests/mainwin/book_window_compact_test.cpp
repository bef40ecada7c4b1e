// Rows read through once are put back into their compact form while the program is idle, but
// never from inside a dialog's loop, and never the rows a read cursor stands on.
#include <QEventLoop>
#include <QTimer>

#include "mainwin_fixture.h"

namespace {

using mainwin_test::MainWinTest;

int CompactCount(const CMyDB& db) {
  int n = 0;
  for (int row = 0; row < db.GetStoredRowCount(); ++row) n += db.IsRecordCompact(row);
  return n;
}

TEST_F(MainWinTest, IdleCompactionWaitsForTheMainLoopAndSparesTheRowBeingRead) {
  CMyDB* db = m_form->CurrentDB();
  constexpr int kRows = 60;
  for (int r = 0; r < kRows; ++r) {
    ASSERT_EQ(db->SetCellText(0, r, u"東京都千代田区丸の内", 1), 0);
    ASSERT_EQ(db->SetCellText(1, r, (u"No." + std::u16string(1, char16_t(u'0' + r % 10))).c_str(), 1), 0);
  }
  db->FlushRecord();
  ASSERT_EQ(CompactCount(*db), 0) << "stored rows start in their stored form";

  // From inside a dialog's loop nothing happens.
  QEventLoop outer;
  QTimer::singleShot(0, [&] {
    QEventLoop inner;
    QTimer::singleShot(0, [&] {
      for (int i = 0; i < 10; ++i) m_main->CompactIdleRows();
      inner.quit();
    });
    inner.exec();
    outer.quit();
  });
  outer.exec();
  EXPECT_EQ(CompactCount(*db), 0);

  // From the main loop every row is compacted but the one being read, whose text stays valid.
  ASSERT_NE(db->BeginRead(0, 7, 1), nullptr);
  const char16_t* text = db->ReadText();
  for (int i = 0; i < 10; ++i) m_main->CompactIdleRows();
  EXPECT_FALSE(db->IsRecordCompact(7));
  EXPECT_GE(CompactCount(*db), kRows - 2);  // row 0 is where the saved cursors stand
  EXPECT_EQ(std::u16string(text), u"東京都千代田区丸の内");
  ASSERT_NE(db->ReadNext(), nullptr);
  EXPECT_EQ(std::u16string(db->ReadText()), u"No.7");

  // Reading a row expands it; the next idle moment compacts it again.
  ASSERT_NE(db->BeginRead(1, 30, 1), nullptr);
  EXPECT_EQ(std::u16string(db->ReadText()), u"No.0");
  EXPECT_FALSE(db->IsRecordCompact(30));
  ASSERT_NE(db->BeginRead(0, 5, 1), nullptr);
  for (int i = 0; i < 10; ++i) m_main->CompactIdleRows();
  EXPECT_TRUE(db->IsRecordCompact(30));
  EXPECT_TRUE(db->IsRecordCompact(7));
}

}  // namespace
