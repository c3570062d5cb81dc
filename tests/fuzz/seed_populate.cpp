// Puts a small tree of files on both volumes of a disk image (for the fuzz
// corpus: mtools cannot write exFAT). make_corpus.sh checks the result with
// fsck.exfat, so the seeds do not rest on this file system alone.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/fatfs/ff.h"
#include "platform/fatfs/host_disk_host.h"

namespace {

bool put(const std::string& path, size_t size) {
    FIL f;
    if (f_open(&f, path.c_str(), FA_CREATE_ALWAYS | FA_WRITE) != FR_OK) {
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < size && ok; i++) {
        char c = (char)('a' + i % 26);
        UINT bw;
        ok = f_write(&f, &c, 1, &bw) == FR_OK && bw == 1;
    }
    return f_close(&f) == FR_OK && ok;
}

bool populate(const std::string& v) {
    return f_mkdir((v + "docs").c_str()) == FR_OK && put(v + "docs/readme.txt", 40) &&
           put(v + "a rather long file name with spaces.data", 5000) &&
           put(v + "gr\xc3\xbc\xc3\x9f"
                   "e \xe2\x9c\x93.txt",
               700) &&
           put(v + "empty", 0) && f_mkdir((v + "d1").c_str()) == FR_OK &&
           f_mkdir((v + "d1/d2").c_str()) == FR_OK && f_mkdir((v + "d1/d2/d3").c_str()) == FR_OK &&
           put(v + "d1/d2/d3/deep.bin", 1500) && put(v + "gone.tmp", 900) &&
           f_unlink((v + "gone.tmp").c_str()) == FR_OK && put(v + "docs/after.txt", 10);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s disk.img\n", argv[0]);
        return 2;
    }
    HostDisk* disk = HostDisk::file(argv[1], false);
    char prefix[4];
    if (!disk || FATFS_LinkDriver(&host_disk_driver, prefix) != 0) {
        fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    host_disk_attach(0, disk);
    static FATFS fs[2];
    int status = 0;
    const char* vols[2] = {"0:/", "1:/"};
    for (int i = 0; i < 2; i++) {
        if (f_mount(&fs[i], vols[i], 1) != FR_OK || !populate(vols[i])) {
            fprintf(stderr, "cannot populate %s\n", vols[i]);
            status = 1;
        }
        f_mount(nullptr, vols[i], 0);
    }
    delete disk;
    return status;
}
