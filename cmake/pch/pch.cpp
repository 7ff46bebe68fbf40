// The translation unit that makes a precompiled header.
