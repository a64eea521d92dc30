#include <gtest/gtest.h>

#include <vector>

#include "support/model_dir.hpp"

namespace {

using namespace support;

// The file names of the models, seen through the writing step.
class FileNames : public WriteModels {};

// Every file is one Go compiles into the package on every system: not left out for a
// leading "." or "_", not a test, not built for one system or architecture only. Every
// other name keeps its file name.
TEST_F(FileNames, GoCompilesIntoThePackage) {
    expectFiles({
        {".hidden", "X.hidden.go"},
        {".", "X..go"},
        {"_", "X.go"},
        {"../main", "X.._main.go"},
        {"/lead", "X_lead.go"},
        {"/linux", "X-linux.go"},
        {"a/test", "A-test.go"},
        {"a/linux", "A-linux.go"},
        {"a/windows/test", "A_windows-test.go"},
        {"a/linux/amd64", "A_linux-amd64.go"},
        {"a/b/arm64", "A_b-arm64.go"},
        {"a/linux.x", "A-linux.x.go"},
        {"a/linux.x.y", "A-linux.x.y.go"},
        {"a/windows/test.x", "A_windows-test.x.go"},
        {"a/b.c/test", "A_b.c-test.go"},
        {"a/linux_x", "A_linuxX.go"},
        {"a/Linux", "A_Linux.go"},
        {"a/linuxes", "A_linuxes.go"},
        {"a/b", "A_b.go"},
        {"shop_order", "ShopOrder.go"},
        {"a b c", "A b c.go"},
        {"x.y", "X.y.go"},
        {"1a", "1a.go"},
    });
}

// A name the go command refuses for its first character (an ASCII sign or a blank), one
// that holds a character module zips and Windows refuse, or one that Windows reserves
// before its first "." gets a file name that every Go tool and system accepts; its type
// stays the one it always had. The "_" a sign becomes is seen by the build-constraint
// rule, so "a;linux" is no file for Linux alone.
TEST_F(FileNames, EveryGoToolAndSystemAccept) {
    expectFiles({
        {"-x", "X-x.go", "X_x"},
        {"@y", "X@y.go", "X_y"},
        {"+z", "X+z.go", "X_z"},
        {"#w", "X#w.go", "X_w"},
        {"~v", "X~v.go", "X_v"},
        {" u", "X u.go", "X_u"},
        {";t", "X_t.go", "X_t"},
        {"aux", "Aux_.go", "Aux"},
        {"CON", "CON_.go", "CON"},
        {"nul.x", "Nul_.x.go", "Nul_x"},
        {"prn", "Prn_.go", "Prn"},
        {"com1", "Com1_.go", "Com1"},
        {"lpt9", "Lpt9_.go", "Lpt9"},
        {"com0", "Com0.go", "Com0"},
        {"auxx", "Auxx.go", "Auxx"},
        {"a:b", "A_b.go", "A_b"},
        {"c\"d<e>f", "C_d_e_f.go", "C_d_e_f"},
        {"a;linux", "A-linux.go", "A_linux"},
        {"a;test", "A-test.go", "A_test"},
        {"g\xC2\xB7h", "G_h.go", "G_h"},          // a middle dot is no letter
        {"i\xE2\x80\x94j", "I_j.go", "I_j"},      // nor is a dash
        {"\xD9\xA3k", "X_k.go", "X\xD9\xA3k"},    // a digit beyond ASCII stays in the type
        {"l\xCC\x81m", "L_m.go", "L_m"},          // a combining mark
        {"n\xFFo", "N_o.go", "N_o"},              // a bad byte
        {"p\xF0\x9D\xBC\x80q", "P_q.go", "P_q"},  // a letter newer than Unicode 13
    });
}

// The signs that every Go tool and system accepts in a file name stay in it, wherever they
// stand after the first character; the type has "_" for each.
TEST_F(FileNames, SignsEveryGoToolAndSystemAcceptStay) {
    expectFiles({
        {"a!b", "A!b.go", "A_b"},
        {"c#d", "C#d.go", "C_d"},
        {"e$f", "E$f.go", "E_f"},
        {"g%h", "G%h.go", "G_h"},
        {"i&j", "I&j.go", "I_j"},
        {"k(l)", "K(l).go", "K_l_"},
        {"m+n", "M+n.go", "M_n"},
        {"o,p", "O,p.go", "O_p"},
        {"q=r", "Q=r.go", "Q_r"},
        {"s@t", "S@t.go", "S_t"},
        {"u[v]", "U[v].go", "U_v_"},
        {"w^x", "W^x.go", "W_x"},
        {"y{z}", "Y{z}.go", "Y_z_"},
        {"a~c", "A~c.go", "A_c"},
    });
}

}  // namespace
