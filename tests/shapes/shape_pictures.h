#pragma once
// Small shape pictures as text, for golden files and readable failure messages.

#include "platform/bitmap.h"
#include "shapes/shape_painter.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using Picture = std::vector<std::string>;

// One character per pixel: '#' black, 'o' red, '.' white, '?' anything else.
inline Picture symbolRows(const Bitmap& b)
{
    Picture rows;
    for (int y = 0; y < b.height(); ++y) {
        std::string row;
        for (int x = 0; x < b.width(); ++x) {
            const TColor c = b.pixel(x, y);
            row += c == clBlack ? '#' : c == clRed ? 'o' : c == clWhite ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// Two hex digits per pixel: the red channel (the fill pictures are grey).
inline Picture greyRows(const Bitmap& b)
{
    Picture rows;
    for (int y = 0; y < b.height(); ++y) {
        std::string row;
        for (int x = 0; x < b.width(); ++x) {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02x", unsigned(redOf(b.pixel(x, y))));
            row += hex;
        }
        rows.push_back(row);
    }
    return rows;
}

// A white 24-bit picture with the shape painted through the identity transform.
inline Bitmap paintedShape(const ShapeStyle& style, int width, int height)
{
    Bitmap b(width, height, pf24bit);
    b.fill(clWhite);
    paintShape(b.canvas(), style, width, height);
    return b;
}

// Golden files: a name line, the picture's rows, an empty line; in file order.
inline std::map<std::string, Picture> readGoldens(const std::string& path)
{
    std::map<std::string, Picture> goldens;
    std::ifstream in(path);
    std::string line, name;
    while (std::getline(in, line)) {
        if (line.empty())
            name.clear();
        else if (name.empty())
            name = line, goldens[name];
        else
            goldens[name].push_back(line);
    }
    return goldens;
}

inline void writeGoldens(const std::string& path, const std::vector<std::pair<std::string, Picture>>& pictures)
{
    std::ofstream out(path);
    for (const auto& [name, rows] : pictures) {
        out << name << '\n';
        for (const std::string& row : rows)
            out << row << '\n';
        out << '\n';
    }
}

inline std::string joined(const Picture& rows)
{
    std::string s;
    for (const std::string& r : rows)
        s += r + '\n';
    return s;
}
