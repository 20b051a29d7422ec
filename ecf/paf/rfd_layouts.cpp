// ecf/paf/rfd_layouts.cpp — the fixed-width lines of the RFD and its make and model table.
#include "ecf/paf/rfd_layouts.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

// The names are held in the tables' rows (no pointers the loader would rewrite at start).
constexpr char kMarcasRFD[][24] = {
    "AO=AOKI", "AS=ASTICK", "BE=BEMATECH", "BT=BETHA", "CH=CHRONOS", "CO=CORISCO", "DR=DARUMA AUTOMACAO",
    "DT=DATAREGIS", "DA=DIGIARTE", "DS=DIGISAT", "DI=DISMAC", "EA=EAGLE", "EL=ELGIN", "EP=EPSON", "GE=GENERAL",
    "IB=IBM", "IC=ICASH", "IO=IONICS", "IP=ITAUTEC", "ME=MECAF", "NC=NCR", "PE=PERTO", "PR=PROCOMP", "QL=QUALID",
    "QT=QUATRO", "RB=ROBOMARKET", "RR=ROR", "SC=SCHALTER", "SD=SID", "SG=SIGTRON", "SI=SONDA", "SW=SWEDA",
    "TP=TERMOPRINTER", "TR=TRENDS", "UG=UNIGRAPH", "UN=UNISYS", "UR=URANO", "YA=YANCO", "ZT=ZANTHUS", "ZP=ZPM",
};
constexpr char kModelosRFD[][29] = {
    "AO1=AOKI 1E", "AS1=ASTICK 100", "AS2=ASTICK L", "BE1=ECF-IF MP-20 FI", "BE2=ECF-IF MP-20 FI R",
    "BE3=ECF-IF MP-40 FI", "BE4=KIT ECF-IF MP-30 FI", "BE5=MP-20 FI DUAL ECF-IF", "BE6=MP-20 FI II ECF-IF",
    "BE7=MP-20 FI II R ECF-IF", "BE8=MP-40 FI II ECF-IF", "BE9=MP-40 FI II R ECF-IF", "BEA=MP/20 FI II ECF-IF",
    "BEB=MP-25 FI", "BEC=MP-50 FI", "BED=MP-2000 TH FI", "BEE=MP-2100 TH FI", "BEF=MP-3000 TH FI",
    "BEG=MP-6000 TH FI", "BEH=MP-6100 TH FI", "BEI=MP-7000 TH FI", "BEJ=MP-4000 TH FI", "BT1=BETHA 2E",
    "CH1=CHRONOS-250 1E", "CH2=CHRONOS-270 2E", "CH3=MULTI-50110", "CO1=ECF-IF CT7000-V1", "CO2=ECF-IF CT7000V3",
    "DR1=ECF-IF FS 500", "DR2=ECF-IF FS2000", "DR3=FS-318", "DR4=FS-345", "DR5=PRINT PLUS FS-335", "DT1=1Q",
    "DT2=300-EP", "DT3=375-EP", "DT4=950-EP", "DT5=DT-4000", "DT6=IF/1", "DT7=IF/1N", "DT8=IF/2", "DA1=DIGIARTE 1",
    "DA2=DIGIARTE 1E", "DS1=1E", "DI1=2001-II", "EA1=PRINTER 2000 ECF-IF", "EA2=PRINTER 2000 II ECF-IF",
    "EA3=PRINTER 2000 II R ECF-IF", "EA4=PRINTER 2001 ECF-IF", "EA5=PRINTER 2002 II", "EA6=PRINTER 2002 II ECF-IF",
    "EL1=ECF IF 400 2E", "EL2=ECF IF 500 1E", "EL3=ECF IF 400 1E-EP", "EL4=ECF-IF 600-2E-OL", "EL5=ECF-MR 10000-S",
    "EL6=ECF-MR 10000-S1", "EL7=ECF-MR 12000-S", "EL8=ECF-MR 800-S", "EL9=ECF-MR 800S2", "ELA=ELGIN FIT", "ELB=FX7",
    "ELC=IF 6000TH", "ELD=X5", "EP1=TM-H6000 FB", "EP2=TM-H6000 FBII", "EP3=TM-T81 FBII", "EP4=TM-T88 FB",
    "EP5=TM-T88 FBII", "GE1=ECF-IF GP-2000", "IB1=4679 3BM", "IB2=4679 3BS", "IB3=ECF-IF 4679-3FB",
    "IB4=IB 20 FI II ECF-IF", "IB5=IB 40 FI II ECF-IF", "IB6=IB-20 FI II R ECF-IF", "IC1=IF - II", "IO1=IONICS 1E",
    "IP1=KIT ECF-IF/1E", "IP2=KIT POS 4000 ECF-IF/1E", "IP3=KIT POS 4000 ECF-IF/3E", "IP4=POS 4000 1E",
    "IP5=POS 4000 3E", "IP6=POS 4000 ECF-IF/1E", "IP7=POS 4000 ECF-IF/1E BR", "IP8=POS 4000 ECF-IF/3E",
    "IP9=POS 4000 ECF-IF/3E BR", "IPA=POS ECF IF/2E M", "IPB=POS4000 ECF-IF/1E II", "IPC=POS4000 ECF-IF/3E II",
    "ME1=ECF 1E-3001", "ME2=ECF-4002", "ME3=MECAF COMPACT FCR", "NC1=ECF-IF 72EPS-01", "NC2=ECF-IF 72EPS-02",
    "NC3=ECF-IF-02-01", "NC4=ECF-IF-03-02", "NC5=ECF-IF-7141", "NC6=ECF-IF-7424E2i", "PR1=ECF 2001", "PR2=ECF 2002",
    "PR3=ECF 2011", "PR4=ECF 2023", "QL1=CASH TOP ECF-IF", "QT1=EASY APF", "QT2=EASY IIF", "QT3=ECF-IF EASY APF",
    "RB1=RM 1", "RR1=IF ROR 1E", "SC1=D PRINT", "SC2=D PRINT ECF", "SC3=ECF IF SCFI 1E", "SC4=S PRINT",
    "SC5=T PRINT", "SC6=T PRINT-ECF", "SD1=6417", "SD2=SID 6459", "SD3=SID 6460", "SG1=FS-318", "SG2=FS-345",
    "SG3=FS367", "SG4=PRINT PLUS- FS 210", "SG5=PRINT PLUS-FS 100", "SG6=PRINT PLUS-FS 200",
    "SG7=PRINT PLUS-FS 200 G", "SG8=PRINT PLUS-FS 215", "SG9=PRINT PLUS-FS 220", "SGA=PRINT PLUS-FS 300",
    "SGB=PRINT PLUS-FS 315", "SGC=PRINT PLUS-FS 320", "SGD=PRINT PLUS-FS 335", "SGE=PRINT PLUS-FS 350",
    "SGF=PRINT PLUS-FS 365", "SGG=PRINT PLUS-FS 370", "SGH=PRINT PLUS-FS 395", "SW1=IF S-7000 III",
    "SW2=IF S-7000I", "SW3=IF S-7000IE", "SW4=IF S-7000II", "SW5=IF S-9000I", "SW6=IF S-9000IE", "SW7=IF S-9000II",
    "SW8=IF S-9000IIE", "SW9=IF S-9000IIIE", "SWA=ST100", "SWB=ST1000", "SWC=ST200", "SWD=ST120", "SWE=ST2000",
    "SWF=ST2500", "TR1=TRENDS 1.0 E", "UG1=UN-FI", "UG2=UN-FI 2E", "UN1=BR 1002-ECF", "UN2=BR-20 IF2 ECF-IF",
    "UN3=BR-40 IF2 ECF-IF", "UN4=BR400-IF ECF-IF", "UN5=BRB 375 ECF-IF", "UN6=ECF-IF BR401-IF",
    "UR1=ECF-IF URANO/1EFREST", "UR2=ECF-IF URANO/2EFCR", "UR3=KIT URANO/2EFC", "UR4=URANO/1EFC", "UR5=URANO/2EFC",
    "UR6=URANO/2EFE", "UR7=ZPM/1EF", "YA1=ECF-IF YANCO 8000", "YA2=ECF-IF YANCO8500", "ZT1=1e", "ZT2=2E-ECF",
    "ZT3=ECF-IF QZ1000", "ZT4=IZ 11-ECF", "ZT5=IZ 21-ECF", "ZT6=IZ10-ECF", "ZT7=IZ20-ECF", "ZT8=IZ22",
    "ZT9=IZ41-ECF", "ZTA=IZ51", "ZTB=QZ 1001", "ZTC=QZ1000", "ZTD=QZ2000", "ZP1=ZPM/1EF", "ZP2=ZPM/2EFC",
};

char Opcao(char valor, char a, char b, const char* campo) {
  const char v = static_cast<char>(std::toupper(static_cast<unsigned char>(valor)));
  if (v != a && v != b)
    throw std::runtime_error(std::string("Valores válidos para ") + campo + ", \"" + a + "\" ou \"" + b + "\"");
  return v;
}

// Halves to the even neighbour, after removing the representation error of the product.
int64_t ArredondarParaPar(double valor) { return static_cast<int64_t>(std::nearbyint(std::round(valor * 1e6) / 1e6)); }

char Base36(int n) {
  if (n < 10) return static_cast<char>('0' + n);
  if (n < 35) return static_cast<char>('A' + (n - 10));
  return 'Z';
}

}  // namespace

void TOrvoRFDItemCupom::SetCancelado(char AValue) {
  FCancelado = Opcao(AValue, 'S', 'N', "TOrvoRFDItemCupom.Cancelado");
}
void TOrvoRFDCupom::SetTipoDesconto(char AValue) {
  FTipoDesconto = Opcao(AValue, 'V', 'P', "TOrvoRFDE14.TipoDesconto");
}
void TOrvoRFDCupom::SetTipoAcrescimo(char AValue) {
  FTipoAcrescimo = Opcao(AValue, 'V', 'P', "TOrvoRFDE14.TipoAcrescimo");
}
void TOrvoRFDCupom::SetOrdemDA(char AValue) { FOrdemDA = Opcao(AValue, 'D', 'A', "TOrvoRFDE14.OrdemDA"); }
void TOrvoRFDCupom::SetCancelado(char AValue) { FCancelado = Opcao(AValue, 'S', 'N', "TOrvoRFDE14.Cancelado"); }
void TOrvoRFDCupom::SetDoctoConsumidor(const std::string& AValue) {
  FDoctoConsumidor = rtl::Trim(foundation::FiltrarDigitos(AValue));
}

void TOrvoRFDCupom::Zerar() {
  CCF = COO = 0;
  SubTotal = Desconto = Acrescimo = TotalLiquido = 0;
  DataEmissao = 0;
  FTipoDesconto = FTipoAcrescimo = 'V';
  FOrdemDA = 'D';
  FCancelado = 'N';
  NomeConsumidor.clear();
  FDoctoConsumidor.clear();
  Itens.Clear();
  Pagamentos.Clear();
}

std::string DigitosRFD(int64_t valor, int largura) { return foundation::InteiroComZeros(valor, largura); }
std::string TextoRFD(std::string_view texto, int largura) { return foundation::CompletarADireita(texto, largura); }
std::string ZeroTextoRFD(std::string_view texto, int largura) {
  return foundation::PreencherComZeros(rtl::Trim(texto), largura);
}
std::string CentavosRFD(double valor, int largura) { return DigitosRFD(ArredondarParaPar(valor * 100), largura); }

int CasasDecimaisRFD(double valor) {
  const std::string texto = rtl::Trim(rtl::FloatToStr(valor));
  const size_t ponto = texto.find(rtl::FormatSettings().DecimalSeparator);
  const size_t casas = ponto == std::string::npos ? 0 : texto.size() - ponto - 1;
  return casas <= 2 ? 2 : 3;
}

int64_t ContadorRFD(std::string_view texto) {
  int32_t n = 0;
  return rtl::TryStrToInt(rtl::Trim(texto), n) ? n : 0;
}

std::string LinhaPendenteCupom(const TOrvoRFDCupom& c) {
  return DigitosRFD(c.CCF, 6) + DigitosRFD(c.COO, 6) + rtl::FormatDateTime("yyyymmdd", c.DataEmissao) +
         CentavosRFD(c.SubTotal, 14) + CentavosRFD(c.Desconto, 13) + c.TipoDesconto() + CentavosRFD(c.Acrescimo, 13) +
         c.TipoAcrescimo() + CentavosRFD(c.TotalLiquido, 14) + c.Cancelado() + std::string(13, '0') + c.OrdemDA() +
         TextoRFD(c.NomeConsumidor, 40) + ZeroTextoRFD(c.DoctoConsumidor(), 14);
}

std::string LinhaPendenteItem(const TOrvoRFDCupom& c, int Indice, char ArredondaTrunca) {
  const TOrvoRFDItemCupom& i = *c.Itens[Indice];
  const int dq = CasasDecimaisRFD(i.Qtd), dv = CasasDecimaisRFD(i.ValorUnitario);
  const double bruto = i.Qtd * i.ValorUnitario - i.Desconto + i.Acrescimo;
  const double total = ArredondaTrunca == 'A' ? static_cast<double>(ArredondarParaPar(bruto * 100)) / 100
                                              : static_cast<double>(foundation::TruncarCorrigido(bruto * 100)) / 100;
  const std::string unidade = rtl::Trim(i.Unidade);
  return DigitosRFD(c.COO, 6) + DigitosRFD(c.CCF, 6) + DigitosRFD(Indice + 1, 3) + TextoRFD(i.Codigo, 14) +
         TextoRFD(i.Descricao, 100) + DigitosRFD(ArredondarParaPar(i.Qtd * std::pow(10, dq)), 7) +
         TextoRFD(unidade.empty() ? "UN" : unidade, 3) +
         DigitosRFD(ArredondarParaPar(i.ValorUnitario * std::pow(10, dv)), 8) + CentavosRFD(i.Desconto, 8) +
         CentavosRFD(i.Acrescimo, 8) + CentavosRFD(total, 14) + TextoRFD(i.Aliquota, 7) + i.Cancelado() +
         std::string(33, '0') + ArredondaTrunca + std::to_string(dq) + std::to_string(dv);
}

std::string LinhaPendenteDocumento(int64_t COO, int64_t GNF, int64_t GRG, int64_t CDC, int64_t CRZ,
                                   std::string_view Denominacao, rtl::TDateTime Agora) {
  return DigitosRFD(COO, 6) + DigitosRFD(GNF, 6) + DigitosRFD(GRG, 6) + DigitosRFD(CDC, 4) + DigitosRFD(CRZ, 6) +
         rtl::Utf8UpperCase(TextoRFD(Denominacao, 2)) + rtl::FormatDateTime("yyyymmddhhnnss", Agora);
}

std::string LinhaPendentePagamento(int64_t COO, int64_t CCF, int64_t GNF, std::string_view Descricao, double Valor) {
  return DigitosRFD(COO, 6) + DigitosRFD(CCF, 6) + DigitosRFD(GNF, 6) + TextoRFD(Descricao, 15) +
         CentavosRFD(Valor, 13) + "N" + std::string(13, '0');
}

char LetraMemoriaAdicional(const std::string& NumSerie) {
  const char c = NumSerie.empty() ? ' ' : NumSerie.back();
  return ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ? c : ' ';
}

std::string PrefixoRFD(const std::string& NumSerie, const std::string& Modelo, int32_t NumUsuario, bool Marcado) {
  std::string modelo = TextoRFD(Modelo, 20);
  if (Marcado)
    for (char& c : modelo)
      if (c == ' ') c = '?';
  return TextoRFD(NumSerie, 20) + LetraMemoriaAdicional(NumSerie) + modelo + DigitosRFD(NumUsuario, 2);
}

std::string PastaDoECFRFD(const std::string& NumSerie) {
  std::string nome = NumSerie.size() > 11 ? NumSerie.substr(NumSerie.size() - 11) : NumSerie;
  if (nome.size() > 8) nome = nome.substr(0, 8) + "." + nome.substr(8, 3);
  return nome;
}

std::string NomeArquivoRFD(const std::string& DirECF, const std::string& RFDID, const std::string& NumSerie,
                           rtl::TDateTime DtMov) {
  uint16_t ano = 0, mes = 0, dia = 0;
  rtl::DecodeDate(DtMov, ano, mes, dia);
  const std::string serie = NumSerie.size() > 5 ? NumSerie.substr(NumSerie.size() - 5) : NumSerie;
  return DirECF + "/" + rtl::FormatDateTime("yyyymm", DtMov) + "/" +
         foundation::CompletarADireita(RFDID, 3, U'1') + ZeroTextoRFD(serie, 5) + "." + Base36(dia) + Base36(mes) +
         Base36(ano % 100);
}

void CriarArqRFDID(const std::string& NomeArq) {
  if (NomeArq.empty() || std::filesystem::exists(NomeArq)) return;
  std::string texto = "[Marcas]\r\n";
  for (const char* m : kMarcasRFD) texto += std::string(m) + "\r\n";
  texto += "\r\n[Modelos]\r\n";
  for (const char* m : kModelosRFD) texto += std::string(m) + "\r\n";
  rtl::SaveFileBytesAtomically(NomeArq, texto);
}

std::string AchaRFDIDEm(const std::string& ArqRFDID, const std::string& RFDID) {
  const std::string codigo = rtl::Trim(RFDID);
  if (ArqRFDID.empty() || codigo.size() < 2) return {};
  CriarArqRFDID(ArqRFDID);
  const rtl::TMemIniFile ini(ArqRFDID);
  std::string resultado = ini.ReadString("Marcas", codigo.substr(0, 2), "");
  if (codigo.size() > 2) {
    const std::string modelo = ini.ReadString("Modelos", codigo.substr(0, 3), "");
    if (!modelo.empty()) resultado += " | " + modelo;
  }
  return resultado;
}

}  // namespace orvo::ecf
