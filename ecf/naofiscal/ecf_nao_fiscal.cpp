// ecf/naofiscal/ecf_nao_fiscal.cpp — the fiscal printer emulated on a plain printer.
#include "ecf/naofiscal/ecf_nao_fiscal.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

#include "ecf/ecf_utils.h"
#include "ecf/orvo_ecf.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

const char* const kAvisoLegalNaoFiscal =
    "Este Emulador destina-se EXCLUSIVAMENTE para auxiliar no desenvolvimento de aplicativos para as impressoras "
    "fiscais. \r\n\r\nUsar o emulador para fins comerciais sem a devida impressão do Cupom Fiscal ou Nota Fiscal "
    "pode caracterizar crime de Sonegação Fiscal.\r\n\r\nContinua com o uso do Emulador ?";

namespace naofiscal_detalhe {

constexpr const char* kVersao = "0.9.0a";
constexpr const char* kFim = "*FIM*";
constexpr const char* kMascaraItem =
    "III CCCCCCCCCCCCC DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD QQQQQQQQ UUxVVVVVVVVV AAAAAAA TTTTTTTTTTT";
constexpr const char* kSecVar = "Variaveis";

const rtl::TFormatSettings& Br() { return rtl::BrazilianFormatSettings(); }

// Two decimals, halves to even, on the double as stored.
double Arred2(double v) { return std::nearbyint(v * 100) / 100; }
double Arred3(double v) { return std::nearbyint(v * 1000) / 1000; }

std::string Zeros(int64_t v, int largura) { return foundation::InteiroComZeros(v, largura); }
std::string Fmt(const char* mascara, double v) { return rtl::FormatFloat(mascara, v, Br()); }

// Floats and dates of the state file in the fixed Brazilian form, so a file written on any
// machine reads back the same.
std::string TextoFloat(double v) { return rtl::FloatToStr(v, Br()); }
double LerFloat(const rtl::TMemIniFile& ini, const std::string& s, const std::string& k, double padrao) {
  const std::string* v = ini.FindValue(s, k);
  return v ? foundation::TextoParaFloatOuPadrao(*v, padrao) : padrao;
}
int32_t LerInt(const rtl::TMemIniFile& ini, const std::string& s, const std::string& k, int32_t padrao) {
  return ini.ReadInteger(s, k, padrao);
}

std::string Sec(const char* prefixo, int n, int digitos) { return prefixo + Zeros(n, digitos); }

// The lines of a "LIN000" list up to the first missing key.
std::vector<std::string> LerLinhas(const rtl::TMemIniFile& ini, const std::string& secao) {
  std::vector<std::string> linhas;
  for (int i = 0;; ++i) {
    std::string v = ini.ReadString(secao, "LIN" + Zeros(i, 3), kFim);
    if (v == kFim) break;
    linhas.push_back(v);
  }
  return linhas;
}

void EscreverLinhas(rtl::TMemIniFile& ini, const std::string& secao, const std::vector<std::string>& linhas) {
  ini.EraseSection(secao);
  for (size_t i = 0; i < linhas.size(); ++i)
    ini.WriteString(secao, "LIN" + Zeros(static_cast<int64_t>(i), 3), linhas[i]);
}

// Erases the sections of an earlier, longer list up to the first gap.
void ApagarSobras(rtl::TMemIniFile& ini, const char* prefixo, int digitos, int desde) {
  for (int n = desde; ini.SectionExists(Sec(prefixo, n, digitos)); ++n) ini.EraseSection(Sec(prefixo, n, digitos));
}

// Writes one section per record (prefix and position), then erases the sections of an earlier,
// longer list up to the first gap.
template <class T, class F>
void EscreverLista(rtl::TMemIniFile& ini, const char* prefixo, int digitos, const std::vector<T>& lista, F&& escrever) {
  int n = 0;
  for (const T& registro : lista) escrever(Sec(prefixo, n++, digitos), registro);
  ApagarSobras(ini, prefixo, digitos, n);
}

// Reads records from position 0 until `ler` finds the end mark.
template <class T, class F>
std::vector<T> LerLista(const char* prefixo, int digitos, F&& ler) {
  std::vector<T> lista;
  for (int n = 0;; ++n) {
    T registro;
    if (!ler(Sec(prefixo, n, digitos), registro)) break;
    lista.push_back(registro);
  }
  return lista;
}

// Payment methods and receipt types: index, description and day total.
template <class T>
void EscreverTabela(rtl::TMemIniFile& ini, const char* prefixo, const std::vector<T>& lista) {
  EscreverLista(ini, prefixo, 2, lista, [&](const std::string& s, const T& r) {
    ini.WriteString(s, "Indice", r.fsIndice);
    ini.WriteString(s, "Descricao", r.fsDescricao);
    ini.WriteString(s, "TotalDia", TextoFloat(r.fsTotalDia));
  });
}

template <class T>
std::vector<T> LerTabela(const rtl::TMemIniFile& ini, const char* prefixo) {
  return LerLista<T>(prefixo, 2, [&](const std::string& s, T& r) {
    r.fsDescricao = ini.ReadString(s, "Descricao", kFim);
    if (r.fsDescricao == kFim) return false;
    r.fsIndice = ini.ReadString(s, "Indice", "");
    r.fsTotalDia = LerFloat(ini, s, "TotalDia", 0);
    return true;
  });
}

// The component's table of payment methods or receipt types from the emulated one.
template <class Lista, class Registro>
void PreencherTabela(Lista& tabela, const std::vector<Registro>& registros) {
  for (const Registro& r : registros) {
    auto* entrada = tabela.New();
    entrada->Indice = r.fsIndice;
    entrada->Descricao = r.fsDescricao;
    entrada->Total = r.fsTotalDia;
    entrada->PermiteVinculado = true;
  }
}

TOrvoECFEstado EstadoDoOrdinal(int32_t n) {
  if (n < devices::estNaoInicializada || n > devices::estNaoFiscal) return devices::estDesconhecido;
  return static_cast<TOrvoECFEstado>(n);
}

bool DiaPosterior(TDateTime hoje, TDateTime dia) { return std::floor(hoje) > std::floor(dia); }

}  // namespace naofiscal_detalhe

namespace nfd = naofiscal_detalhe;

// ---- Life ----------------------------------------------------------------------------------

TOrvoECFNaoFiscal::TOrvoECFNaoFiscal(TOrvoECF* AOwner) : TOrvoECFClass(AOwner) {
  FModeloStr = "NaoFiscal";
  ArredondaItemMFD = true;
  if (Device()) Device()->SetHandShake(devices::hsRTS_CTS);
  fsCabecalho = {"Nome da Empresa", "Nome da Rua , 1234  -  Bairro", "Cidade  -  UF  -  99999-999",
                 "CNPJ: 01.234.567/0001-22    IE: 012.345.678.90"};
  fsCabecalhoItem = {"ITEM   CODIGO             DESCRICAO", ".             QTDxUNITARIO   Aliq    VALOR (R$)",
                     std::string(static_cast<size_t>(std::max(Colunas, 0)), '-')};
  fsMascaraItem = nfd::kMascaraItem;
  fsDia = rtl::Now();
  GuardarCopiaEstado();
}

TOrvoECFNaoFiscal::~TOrvoECFNaoFiscal() {
  try {
    Desativar();
  } catch (...) {
    // Going away: a port that fails to close has nobody to tell.
  }
}

std::string TOrvoECFNaoFiscal::NomePadraoArqINI() const {
  const std::string numero = fsNumECF.empty() ? "001" : fsNumECF;
  return foundation::PastaDoPrograma() + "OrvoECF" + numero + ".INI";
}

std::string TOrvoECFNaoFiscal::NomeArqINI() const {
  if (!fsNomeArqINI.empty()) return fsNomeArqINI;
  if (!fsArqINI.empty()) return fsArqINI;
  return NomePadraoArqINI();
}

void TOrvoECFNaoFiscal::SetNomeArqINI(const std::string& AValue) {
  fsNomeArqINI = AValue;
  // Loaded again from the new file at the next activation.
  fsGavetaCmd.clear();
  fsCortaPapelCompletoCmd.clear();
  fsCortaPapelParcialCmd.clear();
  fsNumSerie.clear();
  fsNumECF.clear();
}

std::string TOrvoECFNaoFiscal::ArquivoPendente() const {
  return std::filesystem::path(fsArqINI).replace_extension(".BUF").string();
}

void TOrvoECFNaoFiscal::Ativar() {
  TOrvoECFClass::Ativar();
  try {
    fsNumSerie.clear();
    fsNumECF.clear();
    fsCRO = 1;
    IdentificaConsumidorRodape = true;
    if (!fsNomeArqINI.empty()) {
      fsArqINI = fsNomeArqINI;
    } else {
      const int32_t tag = Device() ? Device()->Tag : 1;
      fsNumECF = nfd::Zeros(std::max(tag, 1), 3);
      fsArqINI = NomePadraoArqINI();
    }
    LerArquivoEstado();
    if (Device() && Device()->IsSerialPort()) Device()->Serial().Purge();
    ExigirEmLinha();
    AbrirArquivoPendente();
    EnviarParaImpressora(fsCmdImpZera + fsCmdImpCondensado);
    if (fsBuffer.Count() > 0) ImprimirLinhasPendentes();
    // The state read from the file, moved by the calendar and saved when it moved.
    Estado();
  } catch (...) {
    Desativar();
    throw;
  }
}

void TOrvoECFNaoFiscal::Desativar() { TOrvoECFClass::Desativar(); }

// ---- The state file --------------------------------------------------------------------------

void TOrvoECFNaoFiscal::ConfirmarAvisoLegal() {
  const TOrvoRespostaAviso resposta = OnAvisoLegal ? OnAvisoLegal(kAvisoLegalNaoFiscal) : TOrvoRespostaAviso::Nao;
  if (resposta != TOrvoRespostaAviso::Sim) throw EOrvoECFErro("Uso indevido do emulador");
}

void TOrvoECFNaoFiscal::GravarArquivoEstado() {
  // Before the first activation there is no state file to write (and no other file is).
  if (fsArqINI.empty()) return;
  const bool existia = std::filesystem::exists(fsArqINI);
  rtl::TMemIniFile ini(existia ? fsArqINI : std::string());
  const std::string aviso = ini.ReadString(nfd::kSecVar, "Aviso_Legal", "SIM");
  ini.WriteString(nfd::kSecVar, "Aviso_Legal", aviso);
  ini.WriteInteger(nfd::kSecVar, "Estado", static_cast<int32_t>(FEstado));
  ini.WriteString(nfd::kSecVar, "NumECF", fsNumECF);
  ini.WriteString(nfd::kSecVar, "IE", fsIE);
  ini.WriteString(nfd::kSecVar, "CNPJ", fsCNPJ);
  ini.WriteString(nfd::kSecVar, "PAF", fsPAF);
  ini.WriteString(nfd::kSecVar, "IM", fsIM);
  ini.WriteString(nfd::kSecVar, "NumSerie", fsNumSerie);
  ini.WriteInteger(nfd::kSecVar, "CRO", fsCRO);
  ini.WriteInteger(nfd::kSecVar, "NumCupom", fsNumCupom);
  ini.WriteInteger(nfd::kSecVar, "NumGNF", fsNumGNF);
  ini.WriteInteger(nfd::kSecVar, "NumGRG", fsNumGRG);
  ini.WriteInteger(nfd::kSecVar, "NumCDC", fsNumCDC);
  ini.WriteInteger(nfd::kSecVar, "NumCER", fsNumCER);
  ini.WriteString(nfd::kSecVar, "GrandeTotal", nfd::TextoFloat(fsGrandeTotal));
  ini.WriteString(nfd::kSecVar, "VendaBruta", nfd::TextoFloat(fsVendaBruta));
  ini.WriteInteger(nfd::kSecVar, "NumCCF", fsNumCCF);
  ini.WriteString(nfd::kSecVar, "DiaMovimento", rtl::DateToStr(fsDia, nfd::Br()));
  ini.WriteBool(nfd::kSecVar, "HorarioVerao", fsVERAO);
  ini.WriteInteger(nfd::kSecVar, "ReducoesZ", fsReducoesZ);
  ini.WriteInteger(nfd::kSecVar, "LeiturasX", fsLeiturasX);
  ini.WriteInteger(nfd::kSecVar, "COOInicial", fsCOOInicial);
  ini.WriteInteger(nfd::kSecVar, "COOFinal", fsCOOFinal);
  ini.WriteString(nfd::kSecVar, "SubTotal", nfd::TextoFloat(nfd::Arred2(fsSubTotal)));
  ini.WriteString(nfd::kSecVar, "TotalPago", nfd::TextoFloat(nfd::Arred2(fsTotalPago)));
  ini.WriteInteger(nfd::kSecVar, "CuponsCancelados", fsCuponsCancelados);
  ini.WriteString(nfd::kSecVar, "CuponsCanceladosTotal", nfd::TextoFloat(fsCuponsCanceladosTotal));
  ini.WriteString(nfd::kSecVar, "Operador", Operador);

  if (!existia) {
    // Written once; afterwards these sections are the user's to edit.
    nfd::EscreverLinhas(ini, "Cabecalho", fsCabecalho);
    nfd::EscreverLinhas(ini, "Cabecalho_Item", fsCabecalhoItem);
    ini.WriteString("Cabecalho_Item", "MascaraItem", fsMascaraItem);
    ini.WriteInteger("Impressora", "Colunas", Colunas);
    ini.WriteString("Impressora", "Comando_Abrir_Gaveta", foundation::EscreverCodigosDeCaracteres(fsGavetaCmd));
    ini.WriteString("Impressora", "Comando_Corta_Papel_Completo",
                    foundation::EscreverCodigosDeCaracteres(fsCortaPapelCompletoCmd));
    ini.WriteString("Impressora", "Comando_Corta_Papel_Parcial",
                    foundation::EscreverCodigosDeCaracteres(fsCortaPapelParcialCmd));
    ini.WriteString("Impressora", "Comando_Incializacao", foundation::EscreverCodigosDeCaracteres(fsCmdImpZera));
    ini.WriteString("Impressora", "Comando_Ativar_Condensado",
                    foundation::EscreverCodigosDeCaracteres(fsCmdImpCondensado));
    ini.WriteString("Impressora", "Comando_Expandido_uma_Linha",
                    foundation::EscreverCodigosDeCaracteres(fsCmdImpExpandidoUmaLinha));
    ini.WriteString("Impressora", "Comando_Fim_Expandido",
                    foundation::EscreverCodigosDeCaracteres(fsCmdImpFimExpandido));
  }

  nfd::EscreverLista(ini, "Item_Cupom", 3, fsItensCupom, [&](const std::string& s, const auto& item) {
    ini.WriteString(s, "Descricao", item.fsDescricao);
    ini.WriteString(s, "Codigo", item.fsCodigo);
    ini.WriteString(s, "Qtd", nfd::TextoFloat(item.fsQtd));
    ini.WriteString(s, "ValorUnit", nfd::TextoFloat(item.fsValorUnit));
    ini.WriteInteger(s, "PosAliq", item.fsPosAliq);
    ini.WriteString(s, "BaseICMS", nfd::TextoFloat(item.fsBaseICMS));
    ini.WriteString(s, "Desconto", nfd::TextoFloat(item.fsDesconto));
  });
  nfd::EscreverLista(ini, "Pagamento_Cupom", 2, fsPagamentosCupom, [&](const std::string& s, const auto& p) {
    ini.WriteInteger(s, "PosFPG", p.fsPosFPG);
    ini.WriteString(s, "ValorPago", nfd::TextoFloat(p.fsValorPago));
  });
  nfd::EscreverLista(ini, "CNF_Cupom", 2, fsCNFCupom, [&](const std::string& s, const auto& c) {
    ini.WriteInteger(s, "PosCNF", c.fsPosCNF);
    ini.WriteString(s, "Valor", nfd::TextoFloat(c.fsValor));
  });
  nfd::EscreverTabela(ini, "Forma_Pagamento", fsFormasPagamento);
  nfd::EscreverTabela(ini, "Comprovante_nao_Fiscal", fsComprovantesNaoFiscais);
  nfd::EscreverLista(ini, "Aliquota", 2, fsAliquotas, [&](const std::string& s, const auto& a) {
    ini.WriteString(s, "Descricao", a.fsDescricao);
    ini.WriteString(s, "Aliquota", nfd::TextoFloat(a.fsAliquota));
    ini.WriteBool(s, "ISS", a.fsISS);
    ini.WriteString(s, "TotalDia", nfd::TextoFloat(a.fsTotalDia));
  });

  // Written whole under a temporary name and renamed: a crash leaves the old file or the new.
  rtl::TStringList linhas;
  ini.GetStrings(linhas);
  rtl::SaveFileBytesAtomically(fsArqINI, rtl::Utf8ToCp1252(linhas.Text()));
}

void TOrvoECFNaoFiscal::LerArquivoEstado() {
  if (!std::filesystem::exists(fsArqINI)) {
    ConfirmarAvisoLegal();
    try {
      fsNumSerie = "ORVO01NF" + rtl::FormatDateTime("ddmmyyhhnnss", rtl::Now(), nfd::Br()) + " ";
    } catch (const std::exception&) {
      // The serial number stays empty.
    }
    fsAliquotas.clear();
    for (const char* d : {"FF", "NN", "II"}) fsAliquotas.push_back({0, false, 0, d});
    FAliquotas.reset();
    fsFormasPagamento.clear();
    fsFormasPagamento.push_back({"DINHEIRO", 0, "01"});
    FFormasPagamento.reset();
    GravarArquivoEstado();
    return;
  }
  rtl::TMemIniFile ini(fsArqINI);
  if (ini.ReadString(nfd::kSecVar, "Aviso_Legal", "SIM") == "SIM") ConfirmarAvisoLegal();
  if (fsNumECF.empty()) fsNumECF = ini.ReadString(nfd::kSecVar, "NumECF", fsNumECF);
  fsIE = ini.ReadString(nfd::kSecVar, "IE", fsIE);
  fsCNPJ = ini.ReadString(nfd::kSecVar, "CNPJ", fsCNPJ);
  fsPAF = ini.ReadString(nfd::kSecVar, "PAF", fsPAF);
  fsIM = ini.ReadString(nfd::kSecVar, "IM", fsIM);
  FEstado = nfd::EstadoDoOrdinal(nfd::LerInt(ini, nfd::kSecVar, "Estado", static_cast<int32_t>(FEstado)));
  fsNumSerie = ini.ReadString(nfd::kSecVar, "NumSerie", fsNumSerie);
  fsCRO = nfd::LerInt(ini, nfd::kSecVar, "CRO", fsCRO);
  fsNumCupom = nfd::LerInt(ini, nfd::kSecVar, "NumCupom", fsNumCupom);
  fsNumGNF = nfd::LerInt(ini, nfd::kSecVar, "NumGNF", fsNumGNF);
  fsNumGRG = nfd::LerInt(ini, nfd::kSecVar, "NumGRG", fsNumGRG);
  fsNumCDC = nfd::LerInt(ini, nfd::kSecVar, "NumCDC", fsNumCDC);
  fsNumCER = nfd::LerInt(ini, nfd::kSecVar, "NumCER", fsNumCER);
  fsGrandeTotal = nfd::LerFloat(ini, nfd::kSecVar, "GrandeTotal", fsGrandeTotal);
  fsVendaBruta = nfd::LerFloat(ini, nfd::kSecVar, "VendaBruta", fsVendaBruta);
  fsNumCCF = nfd::LerInt(ini, nfd::kSecVar, "NumCCF", fsNumCCF);
  fsDia = rtl::StrToDateDef(ini.ReadString(nfd::kSecVar, "DiaMovimento", ""), fsDia, nfd::Br());
  fsVERAO = ini.ReadBool(nfd::kSecVar, "HorarioVerao", fsVERAO);
  fsReducoesZ = nfd::LerInt(ini, nfd::kSecVar, "ReducoesZ", fsReducoesZ);
  fsLeiturasX = nfd::LerInt(ini, nfd::kSecVar, "LeiturasX", fsLeiturasX);
  fsCOOInicial = nfd::LerInt(ini, nfd::kSecVar, "COOInicial", fsCOOInicial);
  fsCOOFinal = nfd::LerInt(ini, nfd::kSecVar, "COOFinal", fsCOOFinal);
  fsSubTotal = nfd::LerFloat(ini, nfd::kSecVar, "SubTotal", fsSubTotal);
  fsTotalPago = nfd::LerFloat(ini, nfd::kSecVar, "TotalPago", fsTotalPago);
  fsCuponsCancelados = nfd::LerInt(ini, nfd::kSecVar, "CuponsCancelados", fsCuponsCancelados);
  fsCuponsCanceladosTotal = nfd::LerFloat(ini, nfd::kSecVar, "CuponsCanceladosTotal", fsCuponsCanceladosTotal);
  Operador = ini.ReadString(nfd::kSecVar, "Operador", Operador);

  fsCabecalho = nfd::LerLinhas(ini, "Cabecalho");
  fsCabecalhoItem = nfd::LerLinhas(ini, "Cabecalho_Item");
  fsMascaraItem = ini.ReadString("Cabecalho_Item", "MascaraItem", fsMascaraItem);
  Colunas = nfd::LerInt(ini, "Impressora", "Colunas", Colunas);

  auto comando = [&](const char* chave, std::string& cmd, const std::string& padrao) {
    const std::string* v = ini.FindValue("Impressora", chave);
    cmd = v ? foundation::LerCodigosDeCaracteres(*v) : padrao;
  };
  if (fsGavetaCmd.empty()) comando("Comando_Abrir_Gaveta", fsGavetaCmd, "\x1b\x76\x96");
  if (fsCortaPapelCompletoCmd.empty()) comando("Comando_Corta_Papel_Completo", fsCortaPapelCompletoCmd, "\x1b\x77");
  if (fsCortaPapelParcialCmd.empty()) comando("Comando_Corta_Papel_Parcial", fsCortaPapelParcialCmd, "\x1b\x6d");
  comando("Comando_Incializacao", fsCmdImpZera, fsCmdImpZera);
  comando("Comando_Ativar_Condensado", fsCmdImpCondensado, fsCmdImpCondensado);
  comando("Comando_Expandido_uma_Linha", fsCmdImpExpandidoUmaLinha, fsCmdImpExpandidoUmaLinha);
  comando("Comando_Fim_Expandido", fsCmdImpFimExpandido, fsCmdImpFimExpandido);

  fsItensCupom = nfd::LerLista<TOrvoECFNaoFiscalItemCupom>("Item_Cupom", 3, [&](const std::string& s, auto& item) {
    item.fsDescricao = ini.ReadString(s, "Descricao", nfd::kFim);
    if (item.fsDescricao == nfd::kFim) return false;
    item.fsCodigo = ini.ReadString(s, "Codigo", "");
    item.fsQtd = nfd::LerFloat(ini, s, "Qtd", 0);
    item.fsValorUnit = nfd::LerFloat(ini, s, "ValorUnit", 0);
    item.fsPosAliq = nfd::LerInt(ini, s, "PosAliq", 0);
    item.fsBaseICMS = nfd::LerFloat(ini, s, "BaseICMS", 0);
    item.fsDesconto = nfd::LerFloat(ini, s, "Desconto", 0);
    return true;
  });
  fsPagamentosCupom =
      nfd::LerLista<TOrvoECFNaoFiscalPagamentoCupom>("Pagamento_Cupom", 2, [&](const std::string& s, auto& p) {
        p.fsPosFPG = nfd::LerInt(ini, s, "PosFPG", -1);
        p.fsValorPago = nfd::LerFloat(ini, s, "ValorPago", 0);
        return p.fsPosFPG != -1;
      });
  fsCNFCupom = nfd::LerLista<TOrvoECFNaoFiscalCNFCupom>("CNF_Cupom", 2, [&](const std::string& s, auto& c) {
    c.fsPosCNF = nfd::LerInt(ini, s, "PosCNF", -1);
    c.fsValor = nfd::LerFloat(ini, s, "Valor", 0);
    return c.fsPosCNF != -1;
  });
  fsAliquotas = nfd::LerLista<TOrvoECFNaoFiscalAliquota>("Aliquota", 2, [&](const std::string& s, auto& a) {
    a.fsDescricao = ini.ReadString(s, "Descricao", nfd::kFim);
    if (a.fsDescricao == nfd::kFim) return false;
    a.fsAliquota = nfd::LerFloat(ini, s, "Aliquota", 0);
    a.fsISS = ini.ReadBool(s, "ISS", false);
    a.fsTotalDia = nfd::LerFloat(ini, s, "TotalDia", 0);
    return true;
  });
  fsFormasPagamento = nfd::LerTabela<TOrvoECFNaoFiscalFormaPagamento>(ini, "Forma_Pagamento");
  fsComprovantesNaoFiscais = nfd::LerTabela<TOrvoECFNaoFiscalComprovanteNaoFiscal>(ini, "Comprovante_nao_Fiscal");
  // The component's tables are built again from these rows when next asked for.
  FAliquotas.reset();
  FFormasPagamento.reset();
  FComprovantesNaoFiscais.reset();
}

// The entries of the open non-fiscal receipt are kept in the snapshot too, so a rollback leaves
// memory equal to the file in every list.
void TOrvoECFNaoFiscal::GuardarCopiaEstado() {
  fsw = static_cast<const TOrvoECFNaoFiscalMemoria&>(*this);
  fswESTADO = FEstado;
}

void TOrvoECFNaoFiscal::RestaurarCopiaEstado() {
  static_cast<TOrvoECFNaoFiscalMemoria&>(*this) = fsw;
  FEstado = fswESTADO;
  // The component's tables may hold rows the rollback took away.
  FAliquotas.reset();
  FFormasPagamento.reset();
  FComprovantesNaoFiscais.reset();
}

template <class F>
void TOrvoECFNaoFiscal::Registrar(F&& passo) {
  try {
    passo();
  } catch (const std::exception& e) {
    RestaurarCopiaEstado();
    // The file follows memory back when it can still be written (a failed print after the save).
    try {
      GravarArquivoEstado();
    } catch (const std::exception&) {
      // The save itself failed: the file still holds the snapshot.
    }
    throw EOrvoECFErro(e.what());
  }
}

// ---- The printing path ---------------------------------------------------------------------

void TOrvoECFNaoFiscal::ExigirEmLinha() {
  if (!EmLinha(1)) throw EOrvoECFErro("Impressora: " + ModeloStr() + " não está pronta.");
}

void TOrvoECFNaoFiscal::EnviarParaImpressora(const std::string& Bytes) {
  const bool aguardando = AguardandoResposta();
  SetAguardandoResposta(true);
  struct Restaurar {
    TOrvoECFNaoFiscal* self;
    bool valor;
    ~Restaurar() { self->SetAguardandoResposta(valor); }
  } restaurar{this, aguardando};
  if (!Device()) throw EOrvoECFErro("Impressora: " + ModeloStr() + " não está pronta.");
  Device()->EnviaString(Bytes);
  // The device takes its time to print; it is waited for at most TimeOut seconds.
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(std::max(TimeOut(), 1));
  for (;;) {
    if (Dormir)
      Dormir(IntervaloAposComando);
    else if (IntervaloAposComando > 0)
      PausaDoECF(IntervaloAposComando);
    // The wait for the device ends at a stop of the program.
    ExigirSemParada();
    if (EmLinha(1)) return;
    if (std::chrono::steady_clock::now() >= limite)
      throw EOrvoECFErro("Impressora: " + ModeloStr() + " não está pronta.");
  }
}

void TOrvoECFNaoFiscal::ImprimirLista(const rtl::TStringList& Lista) {
  SetAguardandoResposta(true);
  struct Fim {
    TOrvoECFNaoFiscal* self;
    ~Fim() { self->SetAguardandoResposta(false); }
  } fim{this};
  for (int i = 0; i < Lista.Count(); ++i) EnviarParaImpressora(rtl::Utf8ToCp1252(Lista[i] + "\r\n"));
}

void TOrvoECFNaoFiscal::AbrirArquivoPendente() {
  const std::string arquivo = ArquivoPendente();
  fsBuffer.Clear();
  if (std::filesystem::exists(arquivo)) {
    // Lines a run left unprinted are printed at this activation.
    rtl::TStringList linhas;
    linhas.SetText(rtl::LoadFileBytes(arquivo));
    for (int i = 0; i < linhas.Count(); ++i) fsBuffer.Add(linhas[i]);
  } else {
    rtl::SaveFileBytesAtomically(arquivo, "");
  }
}

void TOrvoECFNaoFiscal::GuardarLinhasPendentes() {
  std::string texto;
  for (int i = 0; i < fsBuffer.Count(); ++i) texto += fsBuffer[i] + "\r\n";
  rtl::SaveFileBytesAtomically(ArquivoPendente(), texto);
}

void TOrvoECFNaoFiscal::LimparLinhasPendentes() {
  fsBuffer.Clear();
  if (!fsArqINI.empty()) rtl::SaveFileBytesAtomically(ArquivoPendente(), "");
}

void TOrvoECFNaoFiscal::ImprimirLinhasPendentes() {
  // The lines reach the pending file before the printer, so an interruption loses none.
  GuardarLinhasPendentes();
  for (int i = 0; i < fsBuffer.Count(); ++i) EnviarParaImpressora(rtl::Utf8ToCp1252(fsBuffer[i] + "\r\n"));
  LimparLinhasPendentes();
}

int32_t TOrvoECFNaoFiscal::ColunasExpandido() const {
  if (fsCmdImpExpandidoUmaLinha.empty()) return Colunas;
  return static_cast<int32_t>(std::nearbyint(Colunas / 2.0));
}

std::string TOrvoECFNaoFiscal::Regua(char c) const { return std::string(static_cast<size_t>(std::max(Colunas, 0)), c); }
std::string TOrvoECFNaoFiscal::Centralizado(const std::string& texto) const {
  return foundation::CompletarAoCentro(texto, Colunas, U' ');
}
std::string TOrvoECFNaoFiscal::Titulo(const std::string& texto) const {
  return fsCmdImpExpandidoUmaLinha + foundation::CompletarAoCentro(texto, ColunasExpandido(), U' ') +
         fsCmdImpFimExpandido;
}
std::string TOrvoECFNaoFiscal::TituloJustificado(const std::string& texto) const {
  return fsCmdImpExpandidoUmaLinha + foundation::JustificarNosSeparadores(texto, ColunasExpandido(), "|", true, U' ') +
         fsCmdImpFimExpandido;
}
std::string TOrvoECFNaoFiscal::TituloSecao(const std::string& texto) const {
  return foundation::CompletarAoCentro(texto, Colunas, U'-');
}
std::string TOrvoECFNaoFiscal::Justificado(const std::string& texto) const {
  return foundation::JustificarNosSeparadores(texto, Colunas, "|", true, U' ');
}
std::string TOrvoECFNaoFiscal::Preenchido(const std::string& texto) const {
  return foundation::CompletarADireita(texto, Colunas, U' ');
}

// A text cut into pieces of Colunas characters, one buffer line each.
void TOrvoECFNaoFiscal::AdicionarFatiado(const std::string& texto) {
  if (texto.empty()) return;
  const int largura = std::max(Colunas, 1);
  const int total = foundation::TamanhoDoTexto(texto);
  for (int i = 0; i < total; i += largura) fsBuffer.Add(rtl::Utf8Copy(texto, i + 1, largura));
}

void TOrvoECFNaoFiscal::InserirCabecalhoDocumento(rtl::TStringList& Lista) {
  for (size_t i = 0; i < fsCabecalho.size(); ++i)
    Lista.Insert(static_cast<int>(i), (i == 0 ? fsCmdImpCondensado : "") + Centralizado(fsCabecalho[i]));
  const TDateTime agora = rtl::Now();
  Lista.Insert(static_cast<int>(fsCabecalho.size()),
               Justificado(rtl::DateToStr(agora, nfd::Br()) + " " + rtl::TimeToStr(agora, nfd::Br()) + MarcaVerao() +
                           "|COO:" + nfd::Zeros(fsNumCupom, 6)));
}

void TOrvoECFNaoFiscal::AdicionarRodapeDocumento() {
  fsBuffer.Add(Regua('-'));
  fsBuffer.Add(Justificado("N.Serie " + foundation::CompletarADireita(fsNumSerie, 21) + "|Maq " +
                           foundation::CompletarADireita(fsNumECF, 3) + "|v" + nfd::kVersao));
  fsBuffer.Add(Justificado("Oper. " + foundation::CompletarADireita(Operador, 15) + "|" +
                           rtl::FormatDateTime("dd/mm/yy hh:nn:ss", rtl::Now(), nfd::Br()) + MarcaVerao()));
  fsBuffer.Add(Centralizado("** N A O   E   C U P O M   F I S C A L **"));
  fsBuffer.Add(Regua('='));
  for (int i = 0; i < LinhasEntreCupons; ++i) fsBuffer.Add("");
}

void TOrvoECFNaoFiscal::AdicionarCabecalhoItens() {
  fsBuffer.Add(Centralizado("COMPROVANTE  * NAO FISCAL *"));
  for (const std::string& l : fsCabecalhoItem) fsBuffer.Add(l);
}

void TOrvoECFNaoFiscal::IniciarDocumento(bool RenovarDia) {
  const TDateTime agora = rtl::Now();
  if (agora < fsDia)
    throw EOrvoECFErro("Erro ! A Data da Impressora: " + rtl::DateToStr(fsDia, nfd::Br()) +
                       "\u201a maior do que a Data atual: " + rtl::DateToStr(agora, nfd::Br()));
  ExigirEmLinha();
  ++fsNumCupom;
  fsCOOFinal = fsNumCupom;
  if (RenovarDia) {
    fsDia = agora;
    fsCOOInicial = fsNumCupom;
  }
  rtl::TStringList cabecalho;
  InserirCabecalhoDocumento(cabecalho);
  // The state is saved before anything is printed: a document on paper always has its record.
  GravarArquivoEstado();
  for (int i = cabecalho.Count() - 1; i >= 0; --i) fsBuffer.Insert(0, cabecalho[i]);
  try {
    ImprimirLinhasPendentes();
  } catch (...) {
    // The document is rolled back: its lines are not printed at the next activation either.
    try {
      LimparLinhasPendentes();
    } catch (...) {
      fsBuffer.Clear();
    }
    throw;
  }
}

// A new document starts with no items, payments or entries and nothing due.
void TOrvoECFNaoFiscal::EsvaziarDocumento() {
  fsItensCupom.clear();
  fsPagamentosCupom.clear();
  fsCNFCupom.clear();
  fsTotalPago = 0;
  fsSubTotal = 0;
}

// ---- Queries ---------------------------------------------------------------------------------

std::string TOrvoECFNaoFiscal::NumCupom() { return nfd::Zeros(fsNumCupom, 6); }
std::string TOrvoECFNaoFiscal::NumGNF() { return nfd::Zeros(fsNumGNF, 6); }
std::string TOrvoECFNaoFiscal::NumGRG() { return nfd::Zeros(fsNumGRG, 6); }
std::string TOrvoECFNaoFiscal::NumCDC() { return nfd::Zeros(fsNumCDC, 6); }
std::string TOrvoECFNaoFiscal::NumCCF() { return nfd::Zeros(fsNumCCF, 6); }
std::string TOrvoECFNaoFiscal::NumCRO() { return nfd::Zeros(fsCRO, 3); }
std::string TOrvoECFNaoFiscal::NumECF() { return fsNumECF; }
std::string TOrvoECFNaoFiscal::NumSerie() { return fsNumSerie; }
std::string TOrvoECFNaoFiscal::IE() { return fsIE; }
std::string TOrvoECFNaoFiscal::CNPJ() { return fsCNPJ; }
std::string TOrvoECFNaoFiscal::PAF() { return fsPAF; }
std::string TOrvoECFNaoFiscal::IM() { return fsIM; }
std::string TOrvoECFNaoFiscal::UsuarioAtual() { return "0001"; }
std::string TOrvoECFNaoFiscal::SubModeloECF() { return "BETA"; }
std::string TOrvoECFNaoFiscal::NumVersao() { return nfd::kVersao; }
TDateTime TOrvoECFNaoFiscal::DataHoraSB() { return rtl::EncodeDate(2004, 7, 19) + rtl::EncodeTime(8, 7, 0, 0); }
std::string TOrvoECFNaoFiscal::Cliche() {
  std::string texto;
  for (const std::string& l : fsCabecalho) texto += Centralizado(l) + "\r\n";
  return texto;
}
int32_t TOrvoECFNaoFiscal::NumUltItem() { return static_cast<int32_t>(fsItensCupom.size()); }
double TOrvoECFNaoFiscal::Subtotal() { return nfd::Arred2(fsSubTotal); }
double TOrvoECFNaoFiscal::TotalPago() { return nfd::Arred2(fsTotalPago); }
double TOrvoECFNaoFiscal::Total(TTotalizador Totalizador) {
  // The non-taxed totals of the day are those of the first three rates: substitution, not
  // taxed, exempt.
  const auto do_dia = [this](size_t posicao) {
    return fsAliquotas.size() > posicao ? nfd::Arred2(fsAliquotas[posicao].fsTotalDia) : 0;
  };
  switch (Totalizador) {
    case totGrandeTotal:
      return nfd::Arred2(fsGrandeTotal);
    case totVendaBruta:
      return nfd::Arred2(fsVendaBruta);
    case totSubstituicaoTributaria:
      return do_dia(0);
    case totNaoTributado:
      return do_dia(1);
    case totIsencao:
      return do_dia(2);
    default:
      return TOrvoECFClass::Total(Totalizador);
  }
}
TDateTime TOrvoECFNaoFiscal::DataMovimento() { return fsDia; }
bool TOrvoECFNaoFiscal::HorarioVerao() { return fsVERAO; }
bool TOrvoECFNaoFiscal::Arredonda() { return ArredondaItemMFD; }

TOrvoECFEstado TOrvoECFNaoFiscal::Estado() {
  const TOrvoECFEstado antes = FEstado;
  if (FEstado >= devices::estLivre && nfd::DiaPosterior(rtl::Now(), fsDia)) {
    if (FEstado != devices::estBloqueada && FEstado != devices::estRequerX) FEstado = devices::estRequerZ;
    if (FEstado == devices::estBloqueada) FEstado = devices::estRequerX;
  }
  if (FEstado < devices::estLivre) FEstado = devices::estLivre;
  // Only an active emulator has a state file to write.
  if (FEstado != antes && Ativo()) GravarArquivoEstado();
  return FEstado;
}

// ---- Device operations -------------------------------------------------------------------------

std::string TOrvoECFNaoFiscal::EnviaComando_ECF(const std::string& cmd) {
  const std::string texto = foundation::FatiarEmLinhas(cmd, Colunas);
  EnviarParaImpressora(texto);
  ComandoEnviado = texto;
  return texto;
}

void TOrvoECFNaoFiscal::AbreGaveta() {
  if (fsGavetaCmd.empty() && !fsArqINI.empty()) {
    const rtl::TMemIniFile ini(std::filesystem::exists(fsArqINI) ? fsArqINI : std::string());
    const std::string* v = ini.FindValue("Impressora", "Comando_Abrir_Gaveta");
    fsGavetaCmd = v ? foundation::LerCodigosDeCaracteres(*v) : std::string("\x1b\x76\x96");
  }
  if (!fsGavetaCmd.empty()) EnviarParaImpressora(fsGavetaCmd);
}

void TOrvoECFNaoFiscal::CortaPapel(bool CorteParcial) {
  if ((fsCortaPapelCompletoCmd.empty() || fsCortaPapelParcialCmd.empty()) && !fsArqINI.empty()) {
    const rtl::TMemIniFile ini(std::filesystem::exists(fsArqINI) ? fsArqINI : std::string());
    const std::string* c = ini.FindValue("Impressora", "Comando_Corta_Papel_Completo");
    const std::string* p = ini.FindValue("Impressora", "Comando_Corta_Papel_Parcial");
    fsCortaPapelCompletoCmd = c ? foundation::LerCodigosDeCaracteres(*c) : std::string("\x1b\x77");
    fsCortaPapelParcialCmd = p ? foundation::LerCodigosDeCaracteres(*p) : std::string("\x1b\x6d");
  }
  const std::string& cmd = CorteParcial ? fsCortaPapelParcialCmd : fsCortaPapelCompletoCmd;
  if (!cmd.empty()) EnviarParaImpressora(cmd);
  if (Dormir)
    Dormir(100);
  else
    PausaDoECF(100);
}

void TOrvoECFNaoFiscal::MudaHorarioVerao() {
  fsVERAO = !fsVERAO;
  try {
    GravarArquivoEstado();
  } catch (...) {
    fsVERAO = !fsVERAO;
    throw;
  }
}

void TOrvoECFNaoFiscal::MudaHorarioVerao(bool EHorarioVerao) {
  if (EHorarioVerao != HorarioVerao()) MudaHorarioVerao();
}

// ---- The fiscal coupon ----------------------------------------------------------------------

double TOrvoECFNaoFiscal::CalcularTotalItem(double ValorUnitario, double Qtd) {
  const double total = Qtd * ValorUnitario;
  return ArredondaItemMFD ? foundation::ArredondarNBR5891(total, 2) : foundation::TruncarCasas(total, 2);
}

void TOrvoECFNaoFiscal::AbreCupom() {
  TestaPodeAbrirCupom();
  LimparLinhasPendentes();
  TOrvoECFConsumidor& consumidor = Consumidor();
  if (!consumidor.Documento().empty()) {
    fsBuffer.Add(Regua('-'));
    fsBuffer.Add(Preenchido("CPF/CNPJ consumidor: " + consumidor.Documento()));
    if (!consumidor.Nome().empty()) fsBuffer.Add(Preenchido("Nome: " + consumidor.Nome()));
    if (!consumidor.Endereco().empty()) fsBuffer.Add(Preenchido("Endereco: " + consumidor.Endereco()));
    fsBuffer.Add(Regua('-'));
  }
  AdicionarCabecalhoItens();
  GuardarCopiaEstado();
  EsvaziarDocumento();
  FEstado = devices::estVenda;
  ++fsNumCCF;
  Registrar([&] { IniciarDocumento(false); });
  consumidor.SetEnviado(true);
}

void TOrvoECFNaoFiscal::VendeItem(const std::string& Codigo, const std::string& Descricao,
                                  const std::string& AliquotaECF, double Qtd, double ValorUnitario,
                                  double ValorDescontoAcrescimo, const std::string& Unidade,
                                  const std::string& TipoDescontoAcrescimo, const std::string& DescontoAcrescimo,
                                  int32_t) {
  if (Estado() != devices::estVenda) throw EOrvoECFErro("O Estado da Impressora nao é \"VENDA\" Cupom não Aberto");
  if (Qtd <= 0 || ValorUnitario <= 0 || Descricao.empty() || Codigo.empty())
    throw EOrvoECFErro("Erro. Parâmetros inválidos.");
  int32_t pos = -1;
  int32_t numero = 0;
  if (rtl::TryStrToInt(rtl::Trim(AliquotaECF), numero)) pos = numero - 1;
  if (pos < 0 || pos >= static_cast<int32_t>(fsAliquotas.size()))
    throw EOrvoECFErro("Aliquota " + AliquotaECF + " Inválida");
  const TOrvoECFNaoFiscalAliquota& aliquota = fsAliquotas[static_cast<size_t>(pos)];
  const std::string textoAliq =
      pos >= 3 ? foundation::CompletarAoCentro(
                     std::string(aliquota.fsISS ? "S" : "T") + nfd::Fmt("#0.00", aliquota.fsAliquota) + "%", 7)
               : foundation::CompletarAoCentro(aliquota.fsDescricao, 7);
  const std::string textoQtd = Qtd == std::trunc(Qtd) ? nfd::Fmt("#######0", Qtd) : nfd::Fmt("###0.000", Qtd);
  const std::string textoUnit = ValorUnitario == nfd::Arred2(ValorUnitario) ? nfd::Fmt("#####0.00", ValorUnitario)
                                                                            : nfd::Fmt("####0.000", ValorUnitario);
  const double bruto = CalcularTotalItem(ValorUnitario, Qtd);
  double valorDesc = 0, liquido = bruto, percentual = 0;
  std::string rotulo;
  if (ValorDescontoAcrescimo > 0) {
    if (TipoDescontoAcrescimo == "%") {
      percentual = ValorDescontoAcrescimo;
      valorDesc = nfd::Arred3(bruto * ValorDescontoAcrescimo / 100);
    } else {
      valorDesc = ValorDescontoAcrescimo;
      percentual = nfd::Arred2(ValorDescontoAcrescimo / bruto * 100);
    }
    if (DescontoAcrescimo == "D") {
      rotulo = "DESCONTO";
      valorDesc = -valorDesc;
      percentual = -percentual;
    } else {
      rotulo = "ACRESCIMO";
    }
    if (std::fabs(percentual) >= 100) throw EOrvoECFErro(rotulo + " maior do que 99,99%");
    liquido = nfd::Arred2(bruto + valorDesc);
  }
  LimparLinhasPendentes();
  const struct {
    char letra;
    std::string valor;
    bool direita;
  } campos[] = {{'I', nfd::Zeros(static_cast<int64_t>(fsItensCupom.size()) + 1, 3), false},
                {'C', Codigo, false},
                {'D', Descricao, false},
                {'Q', textoQtd, false},
                {'U', Unidade, false},
                {'V', textoUnit, false},
                {'A', textoAliq, false},
                {'T', nfd::Fmt("###,##0.00", bruto), true}};
  std::string linha = fsMascaraItem;
  for (const auto& campo : campos)
    linha = PreencheCampoDaMascara(linha, fsMascaraItem, campo.letra, campo.valor, campo.direita);
  AdicionarFatiado(rtl::Trim(linha));
  if (ValorDescontoAcrescimo > 0)
    fsBuffer.Add(Justificado("|" + rotulo + "|" + nfd::Fmt("#0.00", percentual) + "%|R$ " +
                             nfd::Fmt("##,##0.00", valorDesc) + "|" + nfd::Fmt("###,##0.00", liquido)));
  ImprimirLinhasPendentes();
  GuardarCopiaEstado();
  Registrar([&] {
    TOrvoECFNaoFiscalItemCupom item;
    item.fsCodigo = Codigo;
    item.fsDescricao = Descricao;
    item.fsQtd = Qtd;
    item.fsValorUnit = ValorUnitario;
    item.fsPosAliq = pos;
    item.fsBaseICMS = liquido;
    item.fsDesconto = valorDesc;
    fsItensCupom.push_back(item);
    fsGrandeTotal = nfd::Arred2(Qtd * ValorUnitario + fsGrandeTotal);
    fsVendaBruta = nfd::Arred2(Qtd * ValorUnitario + fsVendaBruta);
    fsAliquotas[static_cast<size_t>(pos)].fsTotalDia =
        nfd::Arred2(liquido + fsAliquotas[static_cast<size_t>(pos)].fsTotalDia);
    fsSubTotal = nfd::Arred2(liquido + fsSubTotal);
    GravarArquivoEstado();
  });
}

void TOrvoECFNaoFiscal::CancelaItemVendido(int32_t NumItem) {
  if (Estado() != devices::estVenda) throw EOrvoECFErro("O Estado da Impressora nao é \"VENDA\"");
  if (fsItensCupom.empty()) throw EOrvoECFErro("Nenhum Item foi vendido ainda");
  if (NumItem < 1 || NumItem > static_cast<int32_t>(fsItensCupom.size()))
    throw EOrvoECFErro("Item (" + nfd::Zeros(NumItem, 3) + ") fora da Faixa.");
  if (fsItensCupom[static_cast<size_t>(NumItem - 1)].fsQtd == 0)
    throw EOrvoECFErro("Item (" + nfd::Zeros(NumItem, 3) + ") já foi cancelado.");
  LimparLinhasPendentes();
  fsBuffer.Add("CANCELADO ITEM: " + nfd::Zeros(NumItem, 3));
  ImprimirLinhasPendentes();
  GuardarCopiaEstado();
  Registrar([&] {
    TOrvoECFNaoFiscalItemCupom& item = fsItensCupom[static_cast<size_t>(NumItem - 1)];
    fsSubTotal = nfd::Arred2(fsSubTotal - (CalcularTotalItem(item.fsValorUnit, item.fsQtd) + item.fsDesconto));
    item.fsQtd = 0;
    if (item.fsPosAliq >= 0 && item.fsPosAliq < static_cast<int32_t>(fsAliquotas.size())) {
      double& total = fsAliquotas[static_cast<size_t>(item.fsPosAliq)].fsTotalDia;
      total = std::max(nfd::Arred2(total - item.fsBaseICMS), 0.0);
    }
    item.fsBaseICMS = 0;
    GravarArquivoEstado();
  });
}

void TOrvoECFNaoFiscal::SubtotalizaCupom(double DescontoAcrescimo, const std::string&) {
  const TOrvoECFEstado estado = Estado();
  if (estado != devices::estVenda && estado != devices::estNaoFiscal)
    throw EOrvoECFErro("O Estado da Impressora nao é \"VENDA\" Cupom não Aberto");
  if (fsSubTotal <= 0) throw EOrvoECFErro("Nenhum Item foi vendido ainda");
  LimparLinhasPendentes();
  double razao = 0;
  if (DescontoAcrescimo != 0) {
    fsBuffer.Add(Justificado("SUBTOTAL   R$|" + nfd::Fmt("#,###,##0.00", fsSubTotal)));
    fsBuffer.Add(Justificado(std::string(DescontoAcrescimo < 0 ? "Desconto " : "Acrescimo") + "  R$|" +
                             nfd::Fmt("#,###,##0.00", DescontoAcrescimo)));
    razao = std::fabs(DescontoAcrescimo) / fsSubTotal;
  }
  fsBuffer.Add(TituloJustificado("TOTAL  R$|" + nfd::Fmt("#,###,##0.00", DescontoAcrescimo + fsSubTotal)));
  ImprimirLinhasPendentes();
  GuardarCopiaEstado();
  Registrar([&] {
    if (razao != 0) {
      for (TOrvoECFNaoFiscalItemCupom& item : fsItensCupom) {
        double ajuste = razao * item.fsQtd * item.fsValorUnit;
        if (DescontoAcrescimo < 0) ajuste = -ajuste;
        item.fsBaseICMS = nfd::Arred2(item.fsBaseICMS + ajuste);
        if (item.fsPosAliq >= 0 && item.fsPosAliq < static_cast<int32_t>(fsAliquotas.size())) {
          double& total = fsAliquotas[static_cast<size_t>(item.fsPosAliq)].fsTotalDia;
          total = nfd::Arred2(total + ajuste);
        }
      }
    }
    fsSubTotal = nfd::Arred2(DescontoAcrescimo + fsSubTotal);
    FEstado = devices::estPagamento;
    fsTotalPago = 0;
    GravarArquivoEstado();
  });
}

int32_t TOrvoECFNaoFiscal::PosicaoFormaPagamento(const std::string& Codigo) const {
  for (size_t i = 0; i < fsFormasPagamento.size(); ++i)
    if (fsFormasPagamento[i].fsIndice == Codigo) return static_cast<int32_t>(i);
  return -1;
}

int32_t TOrvoECFNaoFiscal::PosicaoComprovanteNaoFiscal(const std::string& Codigo) const {
  for (size_t i = 0; i < fsComprovantesNaoFiscais.size(); ++i)
    if (fsComprovantesNaoFiscais[i].fsIndice == Codigo) return static_cast<int32_t>(i);
  return -1;
}

void TOrvoECFNaoFiscal::EfetuaPagamento(const std::string& CodFormaPagto, double Valor, const std::string& Observacao,
                                        bool, int32_t) {
  if (Estado() != devices::estPagamento) throw EOrvoECFErro("O Estado da Impressora nao é \"PAGAMENTO\"");
  if (fsSubTotal <= fsTotalPago) throw EOrvoECFErro("Total pago já foi atingido Cupom deve ser encerrado");
  const int32_t pos = PosicaoFormaPagamento(CodFormaPagto);
  if (pos < 0) throw EOrvoECFErro("Forma de Pagamento " + CodFormaPagto + " Inválida");
  LimparLinhasPendentes();
  fsBuffer.Add(
      Justificado(fsFormasPagamento[static_cast<size_t>(pos)].fsDescricao + "|" + nfd::Fmt("#,###,##0.00", Valor)));
  AdicionarFatiado(Observacao);
  const double soma = nfd::Arred2(Valor + fsTotalPago);
  double troco = 0;
  if (soma >= fsSubTotal) {
    std::string preparada;
    if (!fsPagamentosCupom.empty()) preparada = Justificado("SOMA  R$|" + nfd::Fmt("#,###,##0.00", soma));
    if (soma > fsSubTotal) {
      if (!preparada.empty()) fsBuffer.Add(preparada);
      troco = nfd::Arred2(Valor + fsTotalPago - fsSubTotal);
      preparada = TituloJustificado("TROCO  R$|" + nfd::Fmt("#,###,##0.00", troco));
    }
    if (!preparada.empty()) fsBuffer.Add(preparada);
  }
  ImprimirLinhasPendentes();
  GuardarCopiaEstado();
  Registrar([&] {
    fsTotalPago = soma;
    double& total = fsFormasPagamento[static_cast<size_t>(pos)].fsTotalDia;
    total = nfd::Arred2(total + Valor);
    fsPagamentosCupom.push_back({Valor, pos});
    if (troco > 0 && !fsFormasPagamento.empty()) {
      fsFormasPagamento[0].fsTotalDia = nfd::Arred2(fsFormasPagamento[0].fsTotalDia - troco);
      fsPagamentosCupom.push_back({-troco, 0});
    }
    GravarArquivoEstado();
  });
}

void TOrvoECFNaoFiscal::FechaCupom(const std::string& Observacao, int32_t) {
  if (Estado() != devices::estPagamento)
    throw EOrvoECFErro("O Estado da Impressora nao é \"PAGAMENTO\"Não houve SubTotal");
  if (fsSubTotal > fsTotalPago) throw EOrvoECFErro("Total Pago é inferior ao Total do Cupom");
  LimparLinhasPendentes();
  // One entry, its line breaks as CR LF; the break the component's slicing ends the text with
  // is not a line of its own.
  std::string obs;
  for (char c : Observacao)
    if (c != '\r') obs += c;
  if (!obs.empty() && obs.back() == '\n') obs.pop_back();
  std::string entrada;
  for (char c : obs) entrada += c == '\n' ? std::string("\r\n") : std::string(1, c);
  fsBuffer.Add(entrada);
  AdicionarRodapeDocumento();
  ImprimirLinhasPendentes();
  Consumidor().SetEnviado(true);
  const TOrvoECFEstado estado = FEstado;
  const double subtotal = fsSubTotal, pago = fsTotalPago;
  FEstado = devices::estLivre;
  fsTotalPago = 0;
  try {
    GravarArquivoEstado();
  } catch (const std::exception& e) {
    FEstado = estado;
    fsSubTotal = subtotal;
    fsTotalPago = pago;
    throw EOrvoECFErro(e.what());
  }
}

void TOrvoECFNaoFiscal::CancelaCupom(int32_t) {
  const TOrvoECFEstado estado = Estado();
  if ((fsItensCupom.empty() && estado != devices::estVenda) && (fsCNFCupom.empty() && estado != devices::estNaoFiscal))
    throw EOrvoECFErro("Último Documento não é Cupom");
  LimparLinhasPendentes();
  fsBuffer.Add(Titulo("*** CUPOM CANCELADO ***"));
  GuardarCopiaEstado();
  Registrar([&] {
    if (estado == devices::estVenda) {
      fsBuffer.Insert(0, TituloJustificado("TOTAL  R$|" + nfd::Fmt("#,###,##0.00", fsSubTotal)));
      AdicionarRodapeDocumento();
    } else if (estado == devices::estPagamento || estado == devices::estNaoFiscal) {
      AdicionarRodapeDocumento();
    } else {
      ++fsNumCupom;
      InserirCabecalhoDocumento(fsBuffer);
      fsBuffer.Add(Justificado("COO do Cupom Cancelado:|" + nfd::Zeros(fsNumCupom - 1, 6)));
      fsBuffer.Add(Justificado("Valor da Operacao  R$:|" + nfd::Fmt("#,###,##0.00", fsSubTotal)));
      fsBuffer.Add("Nome do Consumidor:");
      fsBuffer.Add("Telefone do Cosumidor:");
      AdicionarRodapeDocumento();
    }
    ++fsCuponsCancelados;
    fsCuponsCanceladosTotal = nfd::Arred2(fsCuponsCanceladosTotal + fsSubTotal);
    for (const auto& item : fsItensCupom)
      if (item.fsPosAliq >= 0 && item.fsPosAliq < static_cast<int32_t>(fsAliquotas.size())) {
        double& t = fsAliquotas[static_cast<size_t>(item.fsPosAliq)].fsTotalDia;
        t = nfd::Arred2(t - item.fsBaseICMS);
      }
    for (const auto& p : fsPagamentosCupom)
      if (p.fsPosFPG >= 0 && p.fsPosFPG < static_cast<int32_t>(fsFormasPagamento.size())) {
        double& t = fsFormasPagamento[static_cast<size_t>(p.fsPosFPG)].fsTotalDia;
        t = nfd::Arred2(t - p.fsValorPago);
      }
    for (const auto& c : fsCNFCupom)
      if (c.fsPosCNF >= 0 && c.fsPosCNF < static_cast<int32_t>(fsComprovantesNaoFiscais.size())) {
        double& t = fsComprovantesNaoFiscais[static_cast<size_t>(c.fsPosCNF)].fsTotalDia;
        t = nfd::Arred2(t - c.fsValor);
      }
    fsItensCupom.clear();
    fsPagamentosCupom.clear();
    fsCNFCupom.clear();
    FEstado = devices::estLivre;
    fsSubTotal = 0;
    fsTotalPago = 0;
    GravarArquivoEstado();
    try {
      ImprimirLinhasPendentes();
    } catch (...) {
      try {
        LimparLinhasPendentes();
      } catch (...) {
        fsBuffer.Clear();
      }
      throw;
    }
  });
}

// ---- Non-fiscal documents and readings ---------------------------------------------------------

void TOrvoECFNaoFiscal::AbreNaoFiscal(const std::string& CPF_CNPJ, const std::string& Nome,
                                      const std::string& Endereco) {
  TestaPodeAbrirCupom();
  LimparLinhasPendentes();
  const std::string documento = rtl::Trim(CPF_CNPJ);
  if (!documento.empty()) {
    fsBuffer.Add(Regua('-'));
    fsBuffer.Add(Preenchido("CPF/CNPJ Consumidor: " + documento));
    if (!Nome.empty()) fsBuffer.Add(Preenchido("Nome: " + Nome));
    if (!Endereco.empty()) fsBuffer.Add(Preenchido("Endereco: " + Endereco));
    fsBuffer.Add(Regua('-'));
  }
  GuardarCopiaEstado();
  EsvaziarDocumento();
  FEstado = devices::estNaoFiscal;
  Registrar([&] { IniciarDocumento(false); });
}

void TOrvoECFNaoFiscal::RegistraItemNaoFiscal(const std::string& CodCNF, double Valor, const std::string& Obs) {
  if (Estado() != devices::estNaoFiscal) throw EOrvoECFErro("Comprovante Não Fiscal não foi aberto");
  if (Valor <= 0) throw EOrvoECFErro("Erro. Parâmetros inválidos.");
  const int32_t pos = PosicaoComprovanteNaoFiscal(CodCNF);
  if (pos < 0) throw EOrvoECFErro("Comprovante Não Fiscal " + CodCNF + " Inválido");
  LimparLinhasPendentes();
  fsBuffer.Add(Justificado(nfd::Zeros(static_cast<int64_t>(fsCNFCupom.size()) + 1, 3) + "|" +
                           fsComprovantesNaoFiscais[static_cast<size_t>(pos)].fsDescricao + "|" +
                           nfd::Fmt("#,###,##0.00", Valor)));
  AdicionarFatiado(Obs);
  ImprimirLinhasPendentes();
  GuardarCopiaEstado();
  Registrar([&] {
    fsSubTotal = nfd::Arred2(Valor + fsSubTotal);
    double& total = fsComprovantesNaoFiscais[static_cast<size_t>(pos)].fsTotalDia;
    total = nfd::Arred2(total + Valor);
    fsCNFCupom.push_back({Valor, pos});
    GravarArquivoEstado();
  });
}

void TOrvoECFNaoFiscal::AbreRelatorioGerencial(int32_t) {
  const TOrvoECFEstado estado = Estado();
  if (estado != devices::estLivre && estado != devices::estRequerZ && estado != devices::estRequerX)
    throw EOrvoECFErro("O Estado da Impressora não é \"LIVRE\"");
  // The copy is taken before the counters move: a report that fails to start uses none up.
  GuardarCopiaEstado();
  ++fsNumGNF;
  ++fsNumGRG;
  ++fsNumCER;
  LimparLinhasPendentes();
  fsBuffer.Add(Centralizado("GNF:" + nfd::Zeros(fsNumGNF, 6) + std::string(9, ' ') + "GRG:" + nfd::Zeros(fsNumGRG, 6)));
  fsBuffer.Add(Regua('-'));
  fsBuffer.Add(Centralizado("NAO E DOCUMENTO FISCAL"));
  fsBuffer.Add(Titulo("RELATORIO GERENCIAL"));
  fsBuffer.Add("");
  EsvaziarDocumento();
  FEstado = devices::estRelatorio;
  Registrar([&] { IniciarDocumento(false); });
}

void TOrvoECFNaoFiscal::LinhaRelatorioGerencial(const std::string& Linha, int32_t) {
  EnviarParaImpressora(foundation::TrocarQuebrasDeLinha(foundation::FatiarEmLinhas(Linha, Colunas), "\r\n"));
}

void TOrvoECFNaoFiscal::LinhaCupomVinculado(const std::string& Linha) { LinhaRelatorioGerencial(Linha, 0); }

void TOrvoECFNaoFiscal::AbreCupomVinculado(const std::string& COO, const std::string& CodFormaPagto, const std::string&,
                                           double Valor) {
  if (rtl::Trim(COO).empty()) throw EOrvoECFErro("COO inválido");
  if (Estado() != devices::estLivre) throw EOrvoECFErro("O Estado da Impressora não é \"LIVRE\"");
  if (fsPagamentosCupom.empty()) throw EOrvoECFErro("Ultimo Documento não é Cupom");
  const std::string coo = foundation::PreencherComZeros(COO, 6);
  const int32_t pos = PosicaoFormaPagamento(CodFormaPagto);
  if (pos < 0) throw EOrvoECFErro("Posição de Pagamento: " + CodFormaPagto + " inválida");
  const std::string descricao = fsFormasPagamento[static_cast<size_t>(pos)].fsDescricao;
  const bool usada = std::any_of(fsPagamentosCupom.begin(), fsPagamentosCupom.end(),
                                 [&](const TOrvoECFNaoFiscalPagamentoCupom& p) { return p.fsPosFPG == pos; });
  if (!usada) throw EOrvoECFErro("Forma de Pagamento: " + descricao + " não foi utilizada no Cupom anterior");
  // The copy is taken before the counters move: a voucher that fails to start uses none up.
  GuardarCopiaEstado();
  ++fsNumGNF;
  ++fsNumCDC;
  LimparLinhasPendentes();
  fsBuffer.Add(Centralizado("GNF:" + nfd::Zeros(fsNumGNF, 6) + std::string(9, ' ') + "CDC:" + nfd::Zeros(fsNumCDC, 6)));
  fsBuffer.Add(Centralizado("COMPROVANTE NAO FISCAL VINCULADO"));
  fsBuffer.Add(Justificado("COO do documento de compra:|" + coo));
  fsBuffer.Add(Justificado("VALOR TOTAL DA COMPRA   R$:|" + nfd::Fmt("##,###,##0.00", fsw.fsSubTotal)));
  fsBuffer.Add(Justificado(foundation::CompletarADireita(descricao, 23) + " R$:|" + nfd::Fmt("##,###,##0.00", Valor)));
  EsvaziarDocumento();
  FEstado = devices::estRelatorio;
  Registrar([&] { IniciarDocumento(false); });
}

void TOrvoECFNaoFiscal::FechaRelatorio() {
  if (Estado() != devices::estRelatorio) return;
  LimparLinhasPendentes();
  AdicionarRodapeDocumento();
  ImprimirLinhasPendentes();
  FEstado = devices::estLivre;
  try {
    GravarArquivoEstado();
  } catch (const std::exception& e) {
    FEstado = devices::estRelatorio;
    throw EOrvoECFErro(e.what());
  }
}

void TOrvoECFNaoFiscal::MontarTotaisLeitura() {
  const char* mascara = "###,###,##0.00";
  fsBuffer.Add(Regua('-'));
  fsBuffer.Add(TituloSecao(" Contadores "));
  fsBuffer.Add(Justificado("Reducoes Z:|" + nfd::Zeros(fsReducoesZ, 4)));
  fsBuffer.Add(Justificado("Leitura  X:|" + nfd::Zeros(fsLeiturasX, 6)));
  fsBuffer.Add(Justificado("Cancelamentos de Cupom:|" + nfd::Zeros(fsCuponsCancelados, 6)));
  fsBuffer.Add(Justificado("COO do Primeiro Cupom:|" + nfd::Zeros(fsCOOInicial, 6)));
  fsBuffer.Add(Justificado("COO do Ultimo Cupom:|" + nfd::Zeros(fsCOOFinal, 6)));
  fsBuffer.Add(TituloSecao(" Totalizadores "));
  fsBuffer.Add(Justificado("Totalizador Geral:|" + nfd::Fmt(mascara, fsGrandeTotal)));
  double bruta = 0;
  for (const auto& a : fsAliquotas) bruta = nfd::Arred2(bruta + a.fsTotalDia);
  fsBuffer.Add(Justificado("Venda Bruta Diaria:|" + nfd::Fmt(mascara, bruta)));
  fsBuffer.Add(TituloSecao("Total Vendido por Aliquota"));
  auto totalLinha = [&](size_t i) { return i < fsAliquotas.size() ? fsAliquotas[i].fsTotalDia : 0.0; };
  fsBuffer.Add(Justificado("Substituicao Tributaria (FF)|" + nfd::Fmt(mascara, totalLinha(0))));
  fsBuffer.Add(Justificado("Isencao (II)|" + nfd::Fmt(mascara, totalLinha(2))));
  fsBuffer.Add(Justificado("Nao Incidencia (NN)|" + nfd::Fmt(mascara, totalLinha(1))));
  for (size_t i = 3; i < fsAliquotas.size(); ++i)
    fsBuffer.Add(Justificado(nfd::Zeros(static_cast<int64_t>(i), 2) + "|" + (fsAliquotas[i].fsISS ? "S" : "T") +
                             nfd::Fmt("#0.00", fsAliquotas[i].fsAliquota) + "%|" +
                             nfd::Fmt(mascara, fsAliquotas[i].fsTotalDia)));
  fsBuffer.Add(Justificado("Total Cancelado R$|" + nfd::Fmt(mascara, fsCuponsCanceladosTotal)));
  fsBuffer.Add(Justificado("T O T A L   R$|" + nfd::Fmt(mascara, bruta)));
  fsBuffer.Add(TituloSecao(" Relatorio Gerencial "));
  fsBuffer.Add(Justificado(" Relatorio Geral:|" + nfd::Zeros(fsNumCER, 6)));
  fsBuffer.Add(TituloSecao("Formas de Pagamento"));
  for (const auto& f : fsFormasPagamento)
    fsBuffer.Add(Justificado(f.fsIndice + "  " + foundation::CompletarADireita(f.fsDescricao, 20) + "|" +
                             nfd::Fmt(mascara, f.fsTotalDia)));
  fsBuffer.Add(TituloSecao("Comprovantes nao Fiscal"));
  for (const auto& c : fsComprovantesNaoFiscais)
    fsBuffer.Add(Justificado(c.fsIndice + "  " + foundation::CompletarADireita(c.fsDescricao, 20) + "|" +
                             nfd::Fmt(mascara, c.fsTotalDia)));
  AdicionarRodapeDocumento();
}

void TOrvoECFNaoFiscal::LeituraX() {
  if (Estado() != devices::estRequerX) TestaPodeAbrirCupom();
  LimparLinhasPendentes();
  fsBuffer.Add(Titulo("LEITURA X"));
  MontarTotaisLeitura();
  GuardarCopiaEstado();
  const TOrvoECFEstado estado = Estado();
  const bool renovar = estado == devices::estRequerZ || estado == devices::estRequerX;
  EsvaziarDocumento();
  ++fsLeiturasX;
  FEstado = devices::estLivre;
  Registrar([&] { IniciarDocumento(renovar); });
}

void TOrvoECFNaoFiscal::ReducaoZ(TDateTime) {
  const TOrvoECFEstado estado = Estado();
  if (estado == devices::estBloqueada) throw EOrvoECFErro("Dia já foi fechado. Redução Z já emitida");
  if (estado != devices::estLivre && estado != devices::estRequerZ)
    throw EOrvoECFErro("O Estado da Impressora não é \"LIVRE\" Cancele o último Documento");
  LimparLinhasPendentes();
  fsBuffer.Add(Titulo("REDUCAO Z"));
  MontarTotaisLeitura();
  GuardarCopiaEstado();
  EsvaziarDocumento();
  ++fsReducoesZ;
  if (estado == devices::estRequerZ) {
    FEstado = devices::estLivre;
    fsDia = rtl::Now();
  } else {
    FEstado = devices::estBloqueada;
  }
  fsCuponsCancelados = 0;
  fsCuponsCanceladosTotal = 0;
  fsVendaBruta = 0;
  fsNumCER = 0;
  for (auto& a : fsAliquotas) a.fsTotalDia = 0;
  for (auto& f : fsFormasPagamento) f.fsTotalDia = 0;
  for (auto& c : fsComprovantesNaoFiscais) c.fsTotalDia = 0;
  Registrar([&] { IniciarDocumento(true); });
}

// ---- Tables ----------------------------------------------------------------------------------

void TOrvoECFNaoFiscal::CarregaAliquotas() {
  TOrvoECFClass::CarregaAliquotas();
  for (size_t i = 0; i < fsAliquotas.size(); ++i) {
    auto* a = new TOrvoECFAliquota();
    a->Indice = nfd::Zeros(static_cast<int64_t>(i) + 1, 2);
    a->Aliquota = fsAliquotas[i].fsAliquota;
    a->Total = fsAliquotas[i].fsTotalDia;
    if (fsAliquotas[i].fsISS) a->SetTipo('S');
    FAliquotas->Add(a);
  }
}
void TOrvoECFNaoFiscal::LerTotaisAliquota() { CarregaAliquotas(); }

void TOrvoECFNaoFiscal::CarregaFormasPagamento() {
  TOrvoECFClass::CarregaFormasPagamento();
  nfd::PreencherTabela(*FFormasPagamento, fsFormasPagamento);
}
void TOrvoECFNaoFiscal::LerTotaisFormaPagamento() { CarregaFormasPagamento(); }

void TOrvoECFNaoFiscal::CarregaComprovantesNaoFiscais() {
  TOrvoECFClass::CarregaComprovantesNaoFiscais();
  nfd::PreencherTabela(*FComprovantesNaoFiscais, fsComprovantesNaoFiscais);
}
void TOrvoECFNaoFiscal::LerTotaisComprovanteNaoFiscal() { CarregaComprovantesNaoFiscais(); }

void TOrvoECFNaoFiscal::ProgramaAliquota(double Aliquota, char Tipo, const std::string&) {
  const char tipo = static_cast<char>(std::toupper(static_cast<unsigned char>(Tipo)));
  const bool iss = tipo == 'S';
  for (const auto& a : fsAliquotas)
    if (a.fsAliquota == Aliquota && a.fsISS == iss) return;
  GuardarCopiaEstado();
  Registrar([&] {
    fsAliquotas.push_back({Aliquota, iss, 0, rtl::FloatToStr(Aliquota, nfd::Br())});
    GravarArquivoEstado();
  });
  if (FAliquotas) {
    auto* a = new TOrvoECFAliquota();
    a->Indice = nfd::Zeros(FAliquotas->Count() + 1, 2);
    a->Aliquota = Aliquota;
    if (iss) a->SetTipo('S');
    FAliquotas->Add(a);
  }
}

// Programs a payment method or receipt type unless one of the same description (upper-cased and
// trimmed) exists: the description is padded to 20 for the caller, the entry gets the next index,
// and the component's loaded table an entry of the same index and description.
template <class Registro, class Lista>
void TOrvoECFNaoFiscal::ProgramarTabela(std::vector<Registro>& registros, Lista* tabela, std::string& Descricao,
                                        bool PermiteVinculado) {
  const std::string procurada = rtl::Trim(rtl::Utf8UpperCase(Descricao));
  for (const Registro& r : registros)
    if (rtl::Trim(rtl::Utf8UpperCase(r.fsDescricao)) == procurada) return;
  Descricao = foundation::CompletarADireita(Descricao, 20);
  const std::string indice = nfd::Zeros(static_cast<int64_t>(registros.size()) + 1, 2);
  GuardarCopiaEstado();
  Registrar([&] {
    Registro r;
    r.fsDescricao = Descricao;
    r.fsIndice = indice;
    registros.push_back(r);
    GravarArquivoEstado();
  });
  if (tabela) {
    auto* entrada = tabela->New();
    entrada->Indice = indice;
    entrada->Descricao = Descricao;
    entrada->PermiteVinculado = PermiteVinculado;
  }
}

void TOrvoECFNaoFiscal::ProgramaFormaPagamento(std::string& Descricao, bool PermiteVinculado, const std::string&) {
  ProgramarTabela(fsFormasPagamento, FFormasPagamento.get(), Descricao, PermiteVinculado);
}

void TOrvoECFNaoFiscal::ProgramaComprovanteNaoFiscal(std::string& Descricao, const std::string& Tipo,
                                                     const std::string&) {
  const std::string tipo = rtl::Utf8UpperCase(Tipo);
  ProgramarTabela(fsComprovantesNaoFiscais, FComprovantesNaoFiscais.get(), Descricao, tipo.empty() || tipo == "V");
}

TOrvoECFAliquota* TOrvoECFNaoFiscal::AchaICMSAliquota(double Aliquota, char Tipo) {
  return TOrvoECFClass::AchaICMSAliquota(Aliquota, Tipo);
}

TOrvoECFAliquota* TOrvoECFNaoFiscal::AchaICMSAliquota(std::string& AliquotaICMS) {
  const std::string texto = rtl::Utf8UpperCase(AliquotaICMS);
  const char primeiro = texto.empty() ? '\0' : texto[0];
  switch (primeiro) {
    case 'F':
      AliquotaICMS = "01";
      return nullptr;
    case 'N':
      AliquotaICMS = "02";
      return nullptr;
    case 'I':
      AliquotaICMS = "03";
      return nullptr;
    case 'T': {
      std::string t = "T" + foundation::PreencherComZeros(texto.substr(1, 2), 2);
      AliquotaICMS = t;
      return TOrvoECFClass::AchaICMSAliquota(AliquotaICMS);
    }
    default:
      return TOrvoECFClass::AchaICMSAliquota(AliquotaICMS);
  }
}

TOrvoECFFormaPagamento* TOrvoECFNaoFiscal::AchaFPGDescricao(const std::string& Descricao, bool BuscaExata,
                                                            bool IgnorarCase, bool IgnorarAcentos) {
  if (TOrvoECFFormaPagamento* f = TOrvoECFClass::AchaFPGDescricao(Descricao, BuscaExata, IgnorarCase, IgnorarAcentos))
    return f;
  std::string descricao = Descricao;
  ProgramaFormaPagamento(descricao, true);
  return TOrvoECFClass::AchaFPGDescricao(descricao, BuscaExata, IgnorarCase, IgnorarAcentos);
}

TOrvoECFComprovanteNaoFiscal* TOrvoECFNaoFiscal::AchaCNFDescricao(const std::string& Descricao, bool BuscaExata,
                                                                  bool IgnorarCase) {
  if (TOrvoECFComprovanteNaoFiscal* c = TOrvoECFClass::AchaCNFDescricao(Descricao, BuscaExata, IgnorarCase)) return c;
  std::string descricao = Descricao;
  ProgramaComprovanteNaoFiscal(descricao, "V");
  return TOrvoECFClass::AchaCNFDescricao(descricao, BuscaExata, IgnorarCase);
}

void RegistrarECFNaoFiscal() {
  RegistroModelosECF().RegistrarSeAusente(NomeModeloECF(ecfNaoFiscal), [](TOrvoECF& ecf) {
    return std::unique_ptr<TOrvoECFClass>(new TOrvoECFNaoFiscal(&ecf));
  });
}

}  // namespace orvo::ecf
