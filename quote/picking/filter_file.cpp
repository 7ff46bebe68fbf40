// CFilterPanel: the saved filters of "filter.xml" and their loading into
// the panel.
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QWidget>
#include <QtDebug>

#include <algorithm>
#include <cstring>

#include "common/dialogs/message_box.h"
#include "common/platform/user_file.h"
#include "formula/compiler/formula_records.h"
#include "formula/compiler/selfface.h"
#include "quote/facade/xml_io.h"
#include "quote/picking/filter_panel.h"
#include "quote/services/context/orvex_context.h"
#include "quote/services/input_name.h"

namespace Orvex {

namespace {

// A flag condition keeps its state as the byte 1 or 0 in left[0], not as text, so code that reads
// or writes left has to test for a flag first.
bool isFlag(int id) { return id == 2057 || id == 2058; }
// An equality condition has one operand: it is kept in left, and right plays no part. In the file
// it is the attribute "value" instead of the "leftvalue" and "rightvalue" pair.
bool isEquality(int id) { return id == 2001 || id == 2002; }

// A decimal integer with nothing else in the text.
bool strictInt(const TiXmlElement* e, const char* name, int& out) {
  // On failure out keeps what the caller put there, so a caller can set a default first and ignore
  // the result, as LoadFilter does for "period" and "nout". "12" gives 12, while "12x" or a
  // missing attribute gives false.
  const char* v = e->Attribute(name);
  if (!v)
    return false;
  bool ok = false;
  const int n = QByteArray(v).toInt(&ok);
  if (ok)
    out = n;
  return ok;
}

// A missing attribute and an empty one both come back as empty bytes. Where the difference
// matters, as for "key" in LoadFilter, the caller asks the element itself.
QByteArray attribute(const TiXmlElement* e, const char* name) {
  const char* v = e->Attribute(name);
  return v ? QByteArray(v) : QByteArray();
}

// The length is bounded by the field, so 16 bytes without a terminator are still read within the
// array.
QByteArray fieldText(const char (&field)[16]) { return QByteArray(field, int(strnlen(field, sizeof field))); }

}  // namespace

// Keeps at most 15 bytes of the text. One ASCII letter and five 3-byte characters make 16 bytes: n
// starts at 15, bytes 15 and 14 are continuation bytes, byte 13 starts a character, so 13 bytes
// stay: the letter and four whole characters.
void CFilterPanel::copyText(char (&field)[16], const QByteArray& utf8) {
  int n = std::min(utf8.size(), int(sizeof field) - 1);
  // Back off continuation bytes so that no character is cut in two.
  if (n < utf8.size())
    while (n > 0 && (uchar(utf8[n]) & 0xC0) == 0x80)
      --n;
  // Clearing the whole field first supplies the terminator and leaves no bytes of a longer earlier
  // text behind the new one.
  std::memset(field, 0, sizeof field);
  std::memcpy(field, utf8.constData(), size_t(n));
}

// Adds what the file holds to filters_ and indicators_ without clearing either. True means that a
// document was parsed, even if it held no filters; a missing, empty or refused file gives false.
bool CFilterPanel::LoadFilter(const QString& path) {
  QByteArray bytes;
  QString why;
  const orvex::platform::UserFileRead read = orvex::platform::readUserFile(path, &bytes, &why);
  if (read == orvex::platform::UserFileRead::Missing)
    return false;
  TiXmlDocument doc;
  const bool parsed = read == orvex::platform::UserFileRead::Read &&
                      xmlio::parse(doc, bytes, &why) == xmlio::Parsed::Ok && doc.RootElement();
  if (!parsed) {
    if (why.isEmpty())
      return false;  // an empty file: no filters
    // Kept for the user: the next save would write over it.
    QString error;
    const QString kept = orvex::platform::keepAside(path, &error);
    qWarning().noquote() << "filter:" << path << "refused:" << why << "-"
                         << (kept.isEmpty() ? "it stays where it is: " + error : "kept as " + kept);
    return false;
  }
  ISelfFace* face = context().SelfFace();
  xmlio::forEach(doc.RootElement(), "Filter", [&](const TiXmlElement* f) {
    const char* name = f->Attribute("name");
    if (!name)
      return;
    // The entry is created here even if none of its elements turns out usable. A second "Filter"
    // of the same name appends to the same list, so one id can occur twice in it.
    std::vector<FilterElemEx>& list = filters_[QString::fromUtf8(name)];
    xmlio::forEach(f, "elem", [&](const TiXmlElement* e) {
      FilterElemEx x;
      // The return leaves only the handler of this element; the next "elem" of the filter is still
      // read.
      if (!strictInt(e, "id", x.id))
        return;
      x.name = QString::fromUtf8(attribute(e, "name"));
      if (isFlag(x.id)) {
        x.left[0] = attribute(e, "checked").toLower() == "true" ? 1 : 0;
      } else if (isEquality(x.id)) {
        copyText(x.left, attribute(e, "value"));
      } else {
        copyText(x.left, attribute(e, "leftvalue"));
        copyText(x.right, attribute(e, "rightvalue"));
      }
      // An indicator condition is usable only if its formula is found in the catalogue. The checks
      // stand before push_back, so an element that fails one is left out of the filter while its
      // other conditions load.
      if (isIndicator(x.id)) {
        int nset = 0;
        const QByteArray key = attribute(e, "key");
        if (!strictInt(e, "nset", nset) || !e->Attribute("key") || !face)
          return;
        SelfIndex* formula = face->GetIt(short(nset), key.constData());
        if (!formula)
          return;
        // The 4 and the 0 are the defaults for period and nout; they stand when strictInt finds
        // the attribute missing or malformed.
        zbElem z{formula->nset, QByteArray(formula->code, int(strnlen(formula->code, sizeof formula->code))), 4, 0,
                 x.name};
        strictInt(e, "period", z.period);
        strictInt(e, "nout", z.nout);
        indicators_[x.id] = z;
      }
      list.push_back(x);
    });
  });
  return true;
}

void CFilterPanel::OnSave() {
  CInputName dialog(nullptr);
  dialog.InitDlg(tr("保存"), tr("设置过滤器名:"), QString());
  if (dialog.exec() == QDialog::Accepted)
    SaveFilter(dialog.inputText());
}

bool CFilterPanel::SaveFilter(const QString& name) {
  // The question is put only when the name is taken, and any answer but Yes leaves both filters_
  // and the file as they were.
  if (filters_.contains(name) &&
      CMessageBox::question(host(), QMessageBox::NoIcon, tr("已经存在名为 %1 的过滤器,是否覆盖?").arg(name)) !=
          QMessageBox::Yes)
    return false;
  std::vector<FilterElemEx> list;
  for (const FilterElem& c : conditions_) {
    FilterElemEx x;
    x.id = c.id;
    x.name = c.name;
    // For an id without controls value() gives null pointers, so the condition is saved with an
    // unset flag or empty texts.
    const FilterControl control = controls_.value(c.id);
    if (isFlag(c.id)) {
      auto* box = qobject_cast<QCheckBox*>(control.label);
      x.left[0] = box && box->isChecked() ? 1 : 0;
    } else {
      if (control.left)
        copyText(x.left, control.left->text().toUtf8());
      if (control.right)
        copyText(x.right, control.right->text().toUtf8());
    }
    list.push_back(x);
  }
  // SaveFilterFile writes out filters_ as a whole, so the new list has to be in the map before the
  // call.
  filters_[name] = list;
  if (SaveFilterFile(filePath_))
    return true;
  CMessageBox::message(host(), QMessageBox::Warning, tr("过滤器保存失败!"), QMessageBox::Ok);
  return false;
}

bool CFilterPanel::SaveFilterFile(const QString& path) {
  TiXmlDocument doc;
  // The document takes ownership of the linked node and frees it.
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", "yes"));
  TiXmlElement* root = xmlio::add(&doc, "configure");
  for (auto f = filters_.cbegin(); f != filters_.cend(); ++f) {
    TiXmlElement* filter = xmlio::add(root, "Filter");
    xmlio::set(filter, "name", f.key());
    for (const FilterElemEx& x : f.value()) {
      TiXmlElement* e = xmlio::add(filter, "elem");
      xmlio::set(e, "id", qint64(x.id));
      xmlio::set(e, "name", x.name);
      // The attribute names and the branch per kind of condition must match those in LoadFilter,
      // or a saved value is not found again.
      if (isFlag(x.id)) {
        xmlio::setBool(e, "checked", x.left[0] != 0);
      } else if (isEquality(x.id)) {
        xmlio::set(e, "value", fieldText(x.left));
      } else {
        xmlio::set(e, "leftvalue", fieldText(x.left));
        xmlio::set(e, "rightvalue", fieldText(x.right));
      }
      if (isIndicator(x.id)) {
        const zbElem z = indicators_.value(x.id);
        xmlio::set(e, "nset", qint64(z.set));
        xmlio::set(e, "key", z.code);
        xmlio::set(e, "period", qint64(z.period));
        xmlio::set(e, "nout", qint64(z.nout));
      }
    }
  }
  QString error;
  if (!orvex::platform::writeUserFile(path, xmlio::print(doc), &error)) {
    qWarning("filter file not written:%s", qPrintable(error));
    return false;
  }
  return true;
}

void CFilterPanel::onLoadFilter(std::vector<FilterElemEx>& list) {
  // The widgets are reached through controls_, so they are destroyed before that map is cleared;
  // clearing it first would leave them in the row with nothing pointing to them.
  for (const FilterElem& c : conditions_)
    DestroyFilterControl(c.id);
  conditions_.clear();
  controls_.clear();
  // Two saved filters of one name hold their conditions together: an id
  // is listed once.
  for (const FilterElemEx& x : list) {
    const auto same = [&x](const FilterElem& e) { return e.id == x.id; };
    if (std::none_of(conditions_.cbegin(), conditions_.cend(), same))
      conditions_.push_back({x.id, x.name});
  }
  // Three steps in fixed order: create the controls, lay them out in the order of conditions_,
  // then fill in the values. FillControlValue walks the full list, so for an id listed twice the
  // later values stay.
  FreshFilterControl();
  for (const FilterElem& c : conditions_)
    AddItem(c);
  FillControlValue(list);
  host()->update();
}

void CFilterPanel::FillControlValue(const std::vector<FilterElemEx>& list) {
  for (const FilterElemEx& x : list) {
    const FilterControl control = controls_.value(x.id);
    if (isFlag(x.id)) {
      if (auto* box = qobject_cast<QCheckBox*>(control.label))
        box->setChecked(x.left[0] != 0);
      // left[0] of a flag is a number, so it must not reach the text branches below.
      continue;
    }
    if (control.left)
      control.left->setText(QString::fromUtf8(fieldText(x.left)));
    if (control.right)
      control.right->setText(QString::fromUtf8(fieldText(x.right)));
  }
}

}  // namespace Orvex
