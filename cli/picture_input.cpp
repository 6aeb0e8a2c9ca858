/*
 * Loads one picture file and prints the reader's collected warnings only after a successful load.
 * Any standard exception is rethrown as an Exception whose text names the file.
 */
#include "cli/picture_input.h"

#include "cli/gif_input.h"
#include "editor/assembly/frame_source.h"
#include "platform/exceptions.h"
#include "platform/image_file.h"

#include <vector>

Bitmap readPictureFile(const std::string& path)
{
    std::vector<std::string> warnings;
    try {
        Bitmap picture = loadImageFile(path, [&](const std::string& message) { warnings.push_back(message); });
        printReadWarnings(path, warnings);
        return picture;
    } catch (const std::exception& e) {
        throw Exception(fileErrorText(path, e.what()));
    }
}
