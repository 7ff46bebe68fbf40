/*
 * Converts built-in UTF-8 texts to GBK and keeps each result for the life of the process, so
 * callers may hold on to the pointer. One mutex covers both the lookup and the insertion.
 */
#include "formula/compiler/gbk_text.h"

#include <QTextCodec>

#include <mutex>
#include <string>
#include <unordered_map>

namespace calvex {

const char* gbkText(const char* utf8)
{
    static std::mutex lock;
    // Nodes never move, so the texts handed out stay where they are.
    static std::unordered_map<std::string, std::string> texts;
    // Null is treated as the empty text and shares its entry.
    const std::string key = utf8 ? utf8 : "";
    std::lock_guard<std::mutex> guard(lock);
    auto it = texts.find(key);
    if (it == texts.end()) {
        static QTextCodec* const codec = QTextCodec::codecForName("GBK");
        const QByteArray bytes = codec->fromUnicode(QString::fromUtf8(key.data(), int(key.size())));
        it = texts.emplace(key, std::string(bytes.constData(), size_t(bytes.size()))).first;
    }
    return it->second.c_str();
}

}  // namespace calvex
