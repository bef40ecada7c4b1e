// Building menus from names, captions and handlers: every item carries its design name as its
// object name, so commands and tests find it by that name.
#pragma once
#include <QAction>
#include <QMenu>
#include <functional>

namespace menu_items {

// An item of a family that shares one handler and tells its members apart by a tag.
struct TagItem {
  const char* name;
  int tag;
  const char* caption;
};

inline QAction* Add(QMenu* menu, const char* name, const char* caption, std::function<void()> run) {
  QAction* a = menu->addAction(QString::fromUtf8(caption));
  a->setObjectName(QString::fromUtf8(name));
  QObject::connect(a, &QAction::triggered, menu, [run = std::move(run)] { run(); });
  return a;
}

template <size_t N>
void AddTagged(QMenu* menu, const TagItem (&items)[N], const std::function<void(int)>& run) {
  for (const TagItem& t : items) Add(menu, t.name, t.caption, [run, tag = t.tag] { run(tag); });
}

inline QMenu* Sub(QMenu* menu, const char* name, const char* caption) {
  QMenu* sub = menu->addMenu(QString::fromUtf8(caption));
  sub->setObjectName(QString::fromUtf8(name));
  return sub;
}

// An entry whose command the window does not carry yet: shown, never enabled.
inline void Later(QMenu* menu, const char* caption, const char* name = "") {
  QAction* a = menu->addAction(QString::fromUtf8(caption));
  a->setObjectName(QString::fromUtf8(name));
  a->setEnabled(false);
}

}  // namespace menu_items
