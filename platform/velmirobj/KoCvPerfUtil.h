#pragma once
// The object library's timing marks: a category and a label at a moment, as
// a performance trace records them. The stand-in keeps the marks in order
// for tests (kotest::timingMarks).

class KoCvPerfUtil {
public:
    static void writeTimingData(const wchar_t* category, const char* label);
};
