#include "mainwin/start/kaved_entry.h"

#include <QApplication>
#include <QFileInfo>

#include "mainwin/start/frm_main.h"
#include "objects/core/obj_temp.h"
#include "platform/base/prompt.h"
#include "platform/ui/qt_start.h"
#include "platform/ui/single_instance.h"

namespace {
bool IsSwitch(const std::u16string& a) { return a == u"-D"; }
}  // namespace

std::u16string InstanceName(const std::vector<std::u16string>& arguments) {
  bool second = false;
  for (const std::u16string& a : arguments) second = second || IsSwitch(a);
  std::u16string name = u"KavED";
  name += second ? u'2' : u'1';
  return name;
}

const std::u16string* FirstPathArgument(const std::vector<std::u16string>& arguments) {
  for (const std::u16string& a : arguments) {
    if (!IsSwitch(a)) return &a;
  }
  return nullptr;
}

int HandOverToRunning(const plat::SingleInstance& instance, const std::vector<std::u16string>& arguments) {
  const std::u16string* path = FirstPathArgument(arguments);
  bool sent = false;
  if (path && !path->empty()) {
    // The running copy has its own working folder: hand over the full path.
    QString full = QFileInfo(QString::fromStdU16String(*path)).absoluteFilePath();
    sent = instance.SendToOther(full);
  }
  if (!sent) {
    plat::ShowMessage(u"「カヴエド」は既に起動されています", u"カヴエド", plat::PromptIcon::Warning);
  }
  return 1;
}

int KavEdMain(int argc, char** argv) {
  QApplication app(argc, argv);
  plat::InstallQtServices();
  std::vector<std::u16string> arguments;
  for (const QString& a : app.arguments().mid(1)) arguments.push_back(a.toStdU16String());
  plat::SingleInstance instance(QString::fromStdU16String(InstanceName(arguments)));
  if (instance.OtherIsRunning()) return HandOverToRunning(instance, arguments);
  // Without the guard the program still runs.
  instance.Listen();
  // Picture folders left by copies that were killed would otherwise stay for ever.
  objtemp::RemoveAbandonedFolders();
  app.setQuitOnLastWindowClosed(false);
  TfrmMainKavEdit form(arguments);
  QObject::connect(&instance, &plat::SingleInstance::TextReceived, &form,
                   [&form](const QString& text) { form.OpenFromOtherInstance(text.toStdU16String()); });
  form.show();
  // A first book that cannot be made ends the program before its loop starts.
  if (!form.FormShow()) return 1;
  app.exec();
  return 0;
}
