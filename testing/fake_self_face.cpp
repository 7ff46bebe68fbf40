#include "testing/fake_self_face.h"

#include <QByteArray>

#include <cstring>

namespace orvex::testing {

FakeSelfFace::~FakeSelfFace() = default;

SelfIndex& FakeSelfFace::add(short set, const char* name, unsigned group, const char* source) {
  auto entry = std::make_unique<Entry>();
  std::memset(static_cast<void*>(&entry->record), 0, sizeof entry->record);
  entry->record.nset = set;
  std::strncpy(entry->record.code, name, sizeof entry->record.code - 1);
  entry->record.ngrp = group;
  entry->source = source;
  entry->record.source = entry->source.data();
  entries_.push_back(std::move(entry));
  return entries_.back()->record;
}

QStringList FakeSelfFace::names(short set) const {
  QStringList out;
  for (const auto& e : entries_)
    if (e->record.nset == set)
      out << QString::fromLatin1(e->record.code);
  return out;
}

std::vector<std::unique_ptr<FakeSelfFace::Entry>>::iterator FakeSelfFace::find(short set,
                                                                               const char* code) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if ((*it)->record.nset == set && code && qstricmp((*it)->record.code, code) == 0)
      return it;
  return entries_.end();
}

SelfIndex* FakeSelfFace::GetIt(short set, const char* code) {
  const auto it = find(set, code);
  return it == entries_.end() ? nullptr : &(*it)->record;
}

SelfIndex* FakeSelfFace::GetIndexInfo(short set, int i) {
  for (const auto& e : entries_)
    if (e->record.nset == set && i-- == 0)
      return &e->record;
  return nullptr;
}

int FakeSelfFace::GetSelfNum(short set) {
  int n = 0;
  for (const auto& e : entries_)
    n += e->record.nset == set;
  return n;
}

bool FakeSelfFace::DelOne(short set, const char* code) {
  note(QStringLiteral("delone:%1:%2").arg(set).arg(QString::fromLatin1(code)));
  const auto it = find(set, code);
  if (it == entries_.end())
    return false;
  entries_.erase(it);
  return true;
}

bool FakeSelfFace::ReLoad(short set, const char* code) {
  note(QStringLiteral("reload:%1:%2")
           .arg(set)
           .arg(code ? QString::fromLatin1(code) : QStringLiteral("*")));
  return true;
}

}  // namespace orvex::testing
