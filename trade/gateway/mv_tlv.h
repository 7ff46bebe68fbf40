#pragma once
// Gateway items: header byte (bit 7 container, bits 6-4 tag size, bits 3-0
// padding size), tag, tag random r, big-endian length (top bits code the
// sum and length sizes), r >> 1, big-endian byte sum of the first 88 value
// bytes, padding (containers only, to a multiple of 16), value. A
// container's value is a sequence of items.
//
// Getters and searches trust their input: run mv2018_tlv_check_ex with the
// buffer length on anything received first. Nothing here allocates except
// mv2018_tlv_remove_tlv_by_tag's work area.

namespace zocomm {

using tlv_t = unsigned char;

// Item length; -1 capacity too small; -2 missing input or empty value;
// -3 tag over 5 bytes.
int mv2018_mk_tlv(tlv_t* out, int capacity, const unsigned char* tag, int taglen,
                  const unsigned char* value, int valuelen, int container);

int mv2018_tlv_have_tlv(const tlv_t* item);
int mv2018_tlv_get_pad16len(const tlv_t* item);
int mv2018_tlv_get_taglen(const tlv_t* item);  // t + 2
int mv2018_tlv_get_tag_rand(const tlv_t* item);
const unsigned char* mv2018_tlv_get_tag(const tlv_t* item, int* size);
int mv2018_tlv_get_lenlen(const tlv_t* item);  // d + 1
int mv2018_tlv_get_len_rand(const tlv_t* item);
int mv2018_tlv_get_sumlen(const tlv_t* item);
int mv2018_tlv_get_valuelen(const tlv_t* item);
unsigned mv2018_tlv_get_sum_value(const tlv_t* item);
int mv2018_tlv_get_tlvlen(const tlv_t* item);
const unsigned char* mv2018_tlv_get_value(const tlv_t* item);

const tlv_t* mv2018_get_first_tlv(const tlv_t* item);
int mv2018_get_tlv_count(const tlv_t* item);
// 1-based; null when there are fewer items.
const tlv_t* mv2018_get_tlv_by_sno(const tlv_t* item, int n);

int mv2018_tlv_check_rand_only(const tlv_t* item);
int mv2018_tlv_check_sum_000(const tlv_t* item, int limit);
int mv2018_tlv_check_sum(const tlv_t* item);
// 0 invalid; 1 for a plain item; the nested count of a container. With a
// positive buffer length, an item that does not fit the buffer is invalid.
int mv2018_tlv_check_000(const tlv_t* item, int buflen, int limit);
int mv2018_tlv_check(const tlv_t* item);
int mv2018_tlv_check_ex(const tlv_t* item, int buflen);

const tlv_t* mv2018_tlv_get_tlv_by_tag(const tlv_t* item, const unsigned char* tag, int size);
const unsigned char* mv2018_tlv_get_value_by_tag(const tlv_t* item, const unsigned char* tag,
                                                 int size, int* valuelen);
// Tag copied into tagout (at most 7 bytes, zero-filled after a zero byte).
const unsigned char* mv2018_tlv_get_tagvalue_by_sno(const tlv_t* item, unsigned char* tagout,
                                                    int* tagsize, int* valuelen, int n);

// Copies `item` (n bytes, or its whole length when n <= 0) behind the item
// at the start of `buffer`; -1 when the result would pass `capacity`.
int mv2018_tlv_add_tlv(tlv_t* buffer, int capacity, const tlv_t* item, int n);
// Rebuilds the container without its first nested item of that tag: the new
// item length; 0 (container unchanged) when nothing matches, the item is
// plain, the remaining value would be empty or over 61772 bytes, or the
// rebuilt item would be longer than the old one.
int mv2018_tlv_remove_tlv_by_tag(tlv_t* container, const unsigned char* tag, int size);

}  // namespace zocomm
