/*
 * Enciphers text by swapping each character for the one at the same position in another row of a
 * shared table, and frames the result with two characters that name the rows. Deciphering reads
 * those two and swaps back. Each table, built in or read from a file, passes the same row check in
 * the constructor, so a finished table holds well-formed rows. The table in force is chosen on
 * first use and kept from then on.
 */
#include "common/cipher.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace zepa {
namespace {

// A row's place matters as much as its content, since messages carry row numbers. The z delimiter
// lets a row hold quotes and parentheses.
const CipherTable::Rows kBuiltInRows = {
    R"z(XG8?@4:ZC&\N|HdpibUq+s5$B0Y='6M.% h;,oE}[kyA7FtQaLw{jPcuV#-3~f1I)zO2>elxSnWvJ"g*<`r!/K_(mR9DT])z",
    R"z(iA0OYd#p3cf"Q|l9F+%e[~(gq5`{_Zzx1StkEVhnbUT=*aK.$vLXHR )J]?<2@NI\!/':}Mr6>PG4ouC;D7m,B&-w8jyWs)z",
    R"z(e05+s'1}{?R6)SkZfOYP"vL;rCKA!aEgd`>jT*2W.9</oDxmU_-bM4B\HF7q#hJ@l,V=pz:&XQG3N$yi%cI](wtn|8 [u~)z",
    R"z(wDBeM5Y3l`F<9JPaR"pqU1*&2_z[Go6tCx}i.cj )u>,%s;W+SXdm:Z~fE/AvQ$rI8-LK?NhT4](V|@#n\kOH=7'b{y0g!)z",
    R"z(<s_P-Gyaq,W@u]pU&9[*6|+?Mk3r71\$.gF"N~AJS!/Onv5DHI;RdmT)}Z4e`fb8xLY:#Qi'Ch wo>(B{0cl2VzE%KtXj=)z",
    R"z(LicI|8%=Y4{t7`ED/MJC:G_!Q, ];@e}v#*d('?Kbw6gXZ\Hj9[zAyV.BrhWqx3U+p<0"oNua$-R)>1m&Tfl5sn~OPkF2S)z",
    R"z()EU#:K_Vi2DfgnWABd"$lkLha[@y9!;Ss|CI%rJ5~vx/MoXQ3{R(4T+8N'uO&><j, -p\]06tb.eH*qZ=1m7GwFY`cz?}P)z",
    R"z(XR}/:yVb;M?$1`_&~izqpK!xuhYd3OwltJk" P+[vIgsoNSm*A@B-E#Q]<7cH6G=0)'fD>4Tna8U{e5W%jZL92|.\(FC,r)z",
    R"z(+Z{9 U-KaP$vs"1yBd<j_Ge#>J:HLlD)%ox;`|=/b!hVQnq,*72}pET3650@ICW\.~&kz]ArSfR84Xi[YF(NwMmg?'Outc)z",
    R"z(Go#f}3nBDHp)Ll:iEcgt1J/%YwWPO[4A5;rzh"Z~Cdm-T(,XyKQIbU+M`=6{>Fx@.7S2$_9Rqv8<Vea|\k 0]j!'?&*usN)z",
    R"z(;{OE'rZG( X,$wQL1/M_V|\Stop5mbUfJ-~acq!9)C:BjY&[h3xFDg"7P>KiIuN8z.?Wd#ARe2%Tk@v<]=06*}ln4yH+`s)z",
    R"z(d3q8ZBn-}7z\0|k>LW*Ms:.?DP[YKA)@(h~vJGT',]y_lEU6#fpNx9o=t%Xb+{CO&2u;I<!rwcm4"R`eS 1j5gQ$iVFa/H)z",
    R"z(2kb~DJ'O&tx=>VaCT*nMQj (\c43_A%`$1[fpwm|)W8{;]<l:G,?Bius6LqHPeg5#S"v9K-E.Rd/7UIX}Y+NZ0rzF!y@oh)z",
    R"z(T}Htk3frv\WYo(|5z+$Qy]U7D/-@;9Zh<`>a2 C~nLem0*M:bNP"6R_qB=S%xgds'uVpX?E.&!,Il8{KAw4iG[FOJc1)#j)z",
    R"z()w-tY7|!C/x,]s%Ky8}rJ1EI`U~Dlmj9\p:+BuZ[vTN.>e&_ z2q(hR;cF?3A6{kH<5Ma0OS#V*XdWn='LGQg"$bPiof4@)z",
    R"z(>dBv12!${0sba*]&=ZT :py3Vn|Rog+x"Ifj@P9Y8cGti_J%'eW\)h6r[7FukS/AU-H`(?4E,MLOX<NQqmlD~Kz;}.wC5#)z",
    R"z(orcTMa i<"1/B*2O8{Z`;=Kpx~#%v796j4udIAE_?}FH@ln)b[kQVDS]Lw$NX+hgJ-!Yq>RWeG3fCU\m&Ps'50:.tz,|y()z",
    R"z(4-(5)+PB_fMJO#K]6'g|Zy%kj$lv}o*RenQW7[&<Uaipq,sd@C`01I2bV8EA./\G ztcxFL~"D!?>HrY3w:u9SXh=NTm{;)z",
    R"z(Zg+S!<pM%0'eWb~Jzsl.:K9q4)Ut"{]_FxH*$E(#[}NYB=mw|c1Q/2yLX,hr `3i6C5vTu?fnGjRdDVok&A\I-@87a>P;O)z",
    R"z(`:j[\/345.hdnOR'D> ZG%_2e#U9H*&Q=@y{;!VgJ1ECmt"ar?~LPxl8wFAsk|)-+i6WvMS0]NYB}XI<uqfpb$Ko7,T(cz)z",
};

// Characters 32 to 126 are 95; without the caret 94 remain. A row of 94 distinct ones therefore
// holds each exactly once, which makes the translation reversible. Index 0 is reported as row 1.
void CheckRow(const std::string& row, int index) {
  bool seen[128] = {};
  if (row.size() != CipherTable::kRowLength)
    throw std::invalid_argument("cipher row " + std::to_string(index + 1) +
                                " is not 94 characters");
  for (char c : row) {
    // The range is tested before `seen` is read, which keeps the index inside the array. Bytes
    // above 127 fail it whether char is signed or not.
    if (c < 32 || c > 126 || seen[static_cast<unsigned char>(c)])
      throw std::invalid_argument("cipher row " + std::to_string(index + 1) +
                                  " repeats a character or leaves the printable range");
    seen[static_cast<unsigned char>(c)] = true;
  }
  // Every row leaves out the caret: a character missing from a row is sent unchanged, so the
  // rows must all miss the same one to decipher alike, and enciphered codes are joined by "^".
  if (seen[static_cast<unsigned char>('^')])
    throw std::invalid_argument("cipher row " + std::to_string(index + 1) + " holds the caret");
}

}  // namespace

CipherTable::CipherTable(Rows rows) : rows_(std::move(rows)) {
  for (int i = 0; i < kRows; ++i) CheckRow(rows_[static_cast<size_t>(i)], i);
}

const CipherTable& CipherTable::BuiltIn() {
  static const CipherTable table(kBuiltInRows);
  return table;
}

CipherTable CipherTable::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read cipher table " + path);
  Rows rows;
  // Lines after the twentieth are not read.
  for (auto& row : rows) {
    if (!std::getline(in, row))
      throw std::runtime_error("cipher table " + path + " has too few rows");
    // Binary mode leaves the carriage return of a Windows line end in the row.
    if (!row.empty() && row.back() == '\r') row.pop_back();
  }
  try {
    return CipherTable(std::move(rows));
  } catch (const std::invalid_argument& e) {
    // Callers get one exception type for file trouble, with the path in front.
    throw std::runtime_error(path + ": " + e.what());
  }
}

const CipherTable& CipherTable::Active() {
  // An empty variable counts as unset. If reading the file throws, the table stays unset and the
  // next call tries again.
  static const CipherTable table = [] {
    const char* path = std::getenv("ZEPA_CIPHER_TABLE");
    return path && *path ? FromFile(path) : BuiltIn();
  }();
  return table;
}

std::string Translate(std::string_view text, std::string_view from, std::string_view to) {
  std::string out(text);
  for (char& c : out) {
    size_t p = from.find(c);
    // A position beyond the end of `to` leaves the character unchanged. From "abc" to "xyz",
    // "cab!" becomes "zxy!".
    if (p != std::string_view::npos && p < to.size()) c = to[p];
  }
  return out;
}

std::string Encipher(std::string_view text, const CipherTable& table, std::mt19937& rng) {
  std::uniform_int_distribution<int> pick(0, CipherTable::kRows - 1);
  int a = pick(rng), b;
  // Drawn again until the rows differ, because translating a row to itself would leave the text
  // readable.
  do b = pick(rng);
  while (b == a);
  // Rows 3 and 7 give chr(35), "#", in front and chr(39), an apostrophe, at the end. Empty text
  // gives just these two.
  std::string out(1, static_cast<char>(32 + a));
  out += Translate(text, table.row(a), table.row(b));
  out += static_cast<char>(32 + b);
  return out;
}

std::string Encipher(std::string_view text, const CipherTable& table) {
  // One generator for each thread, seeded at its first use, so threads need no lock.
  static thread_local std::mt19937 rng{std::random_device{}()};
  return Encipher(text, table, rng);
}

bool Decipher(std::string_view text, std::string& out, const CipherTable& table) {
  if (text.size() < 2) return false;
  // Going through unsigned char keeps high bytes positive: 200 gives 168 and is refused as a row.
  // `out` is written on success only.
  int a = static_cast<unsigned char>(text.front()) - 32;
  int b = static_cast<unsigned char>(text.back()) - 32;
  if (a < 0 || a >= CipherTable::kRows || b < 0 || b >= CipherTable::kRows) return false;
  out = Translate(text.substr(1, text.size() - 2), table.row(b), table.row(a));
  return true;
}

}  // namespace zepa
