// monitor/cob/leitor_ini_cob.cpp
#include "monitor/cob/leitor_ini_cob.h"

#include <algorithm>
#include <charconv>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "boleto/boleto_texto.h"
#include "foundation/base.h"
#include "foundation/documents/validador.h"
#include "foundation/util_datetime.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fios.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/process_memory.h"
#include "platform/rtl/scope_exit.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::monitor {

namespace {

namespace fs = std::filesystem;
using namespace orvo::boleto;
using orvo::rtl::TIniView;

const char* const kBancoNaoDefinido = "Banco não definido ou não implementado!";
const char* const kCRLF = "\r\n";

// Every key the reader asks of a section ([Cedente], [Banco], [Conta] and the titles), in one list:
// a section's keys are matched against it in one pass over the section, and each read then takes
// its value by its place in the list, found when this is compiled.
constexpr std::string_view kChaves[] = {
    // [Cedente]
    "Nome", "CNPJCPF", "TipoPessoa", "Logradouro", "Numero", "Bairro", "Cidade", "CEP", "Complemento", "UF",
    "CodigoCedente", "Modalidade", "Convenio", "CodTransmissao", "CaracTitulo", "TipoCarteira", "TipoDocumento",
    "LayoutBol", "RespEmis",
    // [Banco]
    "Indice", "CNAB", "NumeroCorrespondente", "VersaoArquivo", "VersaoLote", "NumeroRemessa", "DirLogo", "DirRemessa",
    // [Conta]
    "Conta", "DigitoConta", "Agencia", "DigitoAgencia", "DigitoVerificadorAgenciaConta",
    // the titles
    "NumeroDocumento", "Mensagem", "Detalhamento", "Aceite", "OcorrenciaOriginal.TipoOcorrencia", "TipoDiasProtesto", "TipoImpressao",
    "TipoDesconto", "TipoDesconto2", "MultaValorFixo", "LocalPagamento", "Vencimento", "DataDocumento",
    "DataProcessamento", "DataAbatimento", "DataDesconto", "DataMoraJuros", "DataMulta", "DiasDeProtesto",
    "DataProtesto", "DataBaixa", "DataLimitePagto", "Especie", "Carteira", "NossoNumero", "ValorDocumento",
    "SacadoNome", "SacadoPessoa", "SacadoCNPJCPF", "SacadoLogradouro", "SacadoNumero", "SacadoBairro",
    "SacadoComplemento", "SacadoCidade", "SacadoUF", "SacadoCEP", "SacadoEmail", "EspecieMod", "Instrucao1",
    "Instrucao2", "TotalParcelas", "Parcela", "ValorAbatimento", "ValorDesconto", "ValorMoraJuros", "ValorIOF",
    "ValorOutrasDespesas", "SeuNumero", "PercentualMulta", "CodigoMora", "CodigoMoraJuros", "CodigoMulta",
    "CodigoGeracao", "SacadoAvalistaNomeAvalista", "SacadoAvalistaCNPJCPF", "SacadoAvalistaLogradouro",
    "SacadoAvalistaNumero", "SacadoAvalistaComplemento", "SacadoAvalistaBairro", "SacadoAvalistaCidade",
    "SacadoAvalistaUF", "SacadoAvalistaCEP", "SacadoAvalistaEmail", "SacadoAvalistaFone",
    "SacadoAvalistaInscricaoNr"};
constexpr size_t kTotalDeChaves = std::size(kChaves);

const orvo::rtl::TIniKeySet& ConjuntoDeChaves() {
  static const orvo::rtl::TIniKeySet conjunto{std::span<const std::string_view>(kChaves)};
  return conjunto;
}

// A key of the list, named in the code: a name that is not in it does not compile.
class TChave {
 public:
  consteval TChave(const char* nome) : FPosicao(PosicaoDe(nome)) {}  // NOLINT(google-explicit-constructor)
  size_t Posicao() const { return FPosicao; }
  std::string_view Name() const { return kChaves[FPosicao]; }

 private:
  static consteval size_t PosicaoDe(std::string_view nome) {
    for (size_t i = 0; i < kTotalDeChaves; ++i)
      if (kChaves[i] == nome) return i;
    throw std::logic_error("a key the slip INI's reader does not list");
  }
  size_t FPosicao;
};

// Reads of one section, a missing key giving the default. The section's keys are matched against
// the list once, when it is opened. A key that is there with a value that is not what it should be
// (a number, a date of the calendar) is refused naming the section and the key: a default in its
// place would issue a slip of another amount or due date.
class TSecao {
 public:
  explicit TSecao(const TIniView& ini) : FIni(ini) {}
  TSecao(const TIniView& ini, std::string nome) : FIni(ini) { Abrir(std::move(nome)); }
  // The section already found under this name.
  TSecao(const TIniView& ini, const TIniView::TSectionKeys& chaves, std::string nome) : FIni(ini), FNome(std::move(nome)) {
    chaves.ValuesOf(ConjuntoDeChaves(), FValores.data(), FPresentes);
  }
  TSecao(const TSecao&) = delete;
  TSecao& operator=(const TSecao&) = delete;
  // Reads the section of this name (a missing one has no keys), in place of the one read before.
  void Abrir(std::string nome) {
    FNome = std::move(nome);
    FIni.FindSectionKeys(FNome).ValuesOf(ConjuntoDeChaves(), FValores.data(), FPresentes);
  }
  std::optional<std::string_view> Valor(const TChave& chave) const {
    const size_t p = chave.Posicao();
    if ((FPresentes[p / 64] & (uint64_t{1} << (p % 64))) == 0) return std::nullopt;
    return FValores[p];
  }
  std::string Texto(const TChave& chave, std::string_view padrao) const { return std::string(Valor(chave).value_or(padrao)); }
  // A text key whose absence keeps the field as it is.
  void Manter(const TChave& chave, std::string& campo) const {
    if (const std::optional<std::string_view> v = Valor(chave)) campo.assign(*v);
  }
  // Text keys whose absence empties their field.
  struct Campo {
    TChave chave;
    std::string* campo;
  };
  void Textos(std::initializer_list<Campo> campos) const {
    for (const auto& [chave, campo] : campos) {
      if (const std::optional<std::string_view> v = Valor(chave))
        campo->assign(*v);
      else
        campo->clear();
    }
  }
  int Inteiro(const TChave& chave, int padrao) const {
    const std::optional<std::string_view> v = Preenchido(chave);
    if (!v) return padrao;
    int32_t valor = 0;
    const std::string texto = orvo::rtl::Trim(*v);
    const bool digitos = texto.find_first_not_of("0123456789", texto[0] == '-' ? 1 : 0) == std::string::npos;
    if (!digitos || !orvo::rtl::TryStrToInt(texto, valor)) Recusar(chave.Name(), *v, "não é um número inteiro");
    return valor;
  }
  // A count or a number of days: an integer, never negative.
  int Contagem(const TChave& chave, int padrao) const {
    const int valor = Inteiro(chave, padrao);
    if (valor < 0) Recusar(chave.Name(), *Valor(chave), "valor negativo");
    return valor;
  }
  // An ordinal of a table of `quantidade` codes: a number out of it ("LayoutBol=99") is refused,
  // never taken for a code of another meaning or the form's default.
  template <class E>
  E Codigo(const TChave& chave, E padrao, int quantidade) const {
    const int valor = Inteiro(chave, static_cast<int>(padrao));
    if (valor < 0 || valor >= quantidade)
      orvo::foundation::ErroCodigoDoIni(FNome, chave.Name(), orvo::rtl::TrimView(*Valor(chave)));
    return static_cast<E>(valor);
  }
  // 0 is false, any other integer true; a value that is no decimal integer ("Sim", "0x1") is
  // refused, never read as the default (a fixed fine would become a percentage).
  bool Booleano(const TChave& chave, bool padrao) const {
    const std::optional<std::string_view> v = Preenchido(chave);
    if (!v) return padrao;
    int32_t valor = 0;
    const std::string texto = orvo::rtl::Trim(*v);
    if (texto.find_first_not_of("0123456789") != std::string::npos || !orvo::rtl::TryStrToInt(texto, valor))
      Recusar(chave.Name(), *v, "não é 0 nem 1");
    return valor != 0;
  }
  // Decimal comma, whatever the process locale ("1.234,56" with thousands marks too); never
  // negative: no amount or rate of a slip is.
  double Decimal(const TChave& chave, double padrao) const {
    const std::optional<std::string_view> v = Preenchido(chave);
    if (!v) return padrao;
    double valor = 0;
    // (the usual amount, "150,50", read at once; any other by the written form's rules)
    if (!orvo::foundation::LerDecimalSimples(*v, valor)) {
      std::string numero;
      // The written form alone (thousands marks before groups of three digits): an exponent is
      // no amount of a slip.
      if (!orvo::foundation::NumeroComSeparadores(orvo::rtl::TrimView(*v), numero)) Recusar(chave.Name(), *v, "não é um número");
      try {
        valor = orvo::foundation::ConverterTextoEmFloat(numero);
      } catch (const std::exception&) {
        Recusar(chave.Name(), *v, "não é um número");
      }
    }
    if (!std::isfinite(valor)) Recusar(chave.Name(), *v, "não é um número");
    if (valor < 0) Recusar(chave.Name(), *v, "valor negativo");
    return valor;
  }
  Currency Valor(const TChave& chave, Currency padrao) const { return Decimal(chave, padrao.ToDouble()); }
  // "dd/mm/yyyy" after trimming.
  TDateTime Data(const TChave& chave, TDateTime padrao) const {
    const std::optional<std::string_view> v = Preenchido(chave);
    if (!v) return padrao;
    TDateTime data = 0;
    const std::string_view texto = orvo::rtl::TrimView(*v);
    if (DataDoCalendario(texto, data)) return data;
    try {
      data = orvo::foundation::TextoParaDataHora(texto, "dd/mm/yyyy");
    } catch (const std::exception&) {
      Recusar(chave.Name(), *v, "não é uma data válida");
    }
    return data;
  }
  // A text of digits (an account, a branch): a letter in it is refused, never dropped (the slip
  // and the remittance would carry another number, or zeros).
  std::string Numeral(const TChave& chave, std::string_view padrao) const {
    const std::optional<std::string_view> v = Valor(chave);
    if (!v) return std::string(padrao);
    const std::string_view texto = orvo::rtl::TrimView(*v);
    if (texto.find_first_not_of("0123456789") != std::string_view::npos) Recusar(chave.Name(), *v, "não é um número");
    return std::string(texto);
  }
  // A number as it is typed, its digits grouped by blanks, '.', '-' or '/' ("123.456-7"): a letter
  // in it is refused, never dropped ("1a2" is no nosso número 12).
  std::string NumeroDigitado(const TChave& chave) const {
    const std::string_view texto = Valor(chave).value_or("");
    if (texto.find_first_not_of("0123456789 .-/") != std::string_view::npos) Recusar(chave.Name(), texto, "não é um número");
    return std::string(texto);
  }
  // A CEP: its 8 digits, as typed with or without '-' and '.'; none when the key is missing or blank.
  std::string CEP(const TChave& chave) const {
    const std::optional<std::string_view> v = Preenchido(chave);
    if (!v) return {};
    const std::string_view texto = orvo::rtl::TrimView(*v);
    const std::string digitos = orvo::foundation::FiltrarDigitos(std::string(texto));
    if (texto.find_first_not_of("0123456789-.") != std::string_view::npos || digitos.size() != 8)
      Recusar(chave.Name(), *v, "o CEP deve ter 8 dígitos");
    return digitos;
  }
  [[noreturn]] void Recusar(std::string_view chave, std::string_view valor, const std::string& motivo) const {
    throw orvo::foundation::EOrvoException("[" + FNome + "] " + std::string(chave) + "=\"" + std::string(valor) + "\": " + motivo);
  }
  const std::string& Nome() const { return FNome; }
  // The key is there and not blank.
  bool Dado(const TChave& chave) const { return Preenchido(chave).has_value(); }

 private:
  // The key's value when it is there and not blank.
  std::optional<std::string_view> Preenchido(const TChave& chave) const {
    const std::optional<std::string_view> v = Valor(chave);
    return !v || orvo::rtl::TrimView(*v).empty() ? std::nullopt : v;
  }
  // "dd/mm/yyyy" exactly, a day of the calendar: read here without the general date reader, which
  // gives the same day (any other form goes to it).
  static bool DataDoCalendario(std::string_view t, TDateTime& data) {
    if (t.size() != 10 || t[2] != '/' || t[5] != '/') return false;
    int partes[3] = {0, 0, 0};
    const size_t inicio[3] = {0, 3, 6}, tamanho[3] = {2, 2, 4};
    for (int p = 0; p < 3; ++p)
      for (size_t i = inicio[p]; i < inicio[p] + tamanho[p]; ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        partes[p] = partes[p] * 10 + (t[i] - '0');
      }
    return orvo::rtl::TryEncodeDate(static_cast<uint16_t>(partes[2]), static_cast<uint16_t>(partes[1]),
                                    static_cast<uint16_t>(partes[0]), data);
  }
  const TIniView& FIni;
  std::string FNome;
  // The values of the list's keys the section has, by their places in the list; a bit of
  // FPresentes for each place says whether the section has the key.
  std::array<std::string_view, kTotalDeChaves> FValores;
  std::array<uint64_t, (kTotalDeChaves + 63) / 64> FPresentes{};
};

template <class E>
E Enum(int valor) {
  return static_cast<E>(valor);
}
template <class E>
int Ordinal(E valor) {
  return static_cast<int>(valor);
}

// An instruction code: padded on the left with blanks to two characters, a longer text cut. No
// code stays empty, so the layouts' own default instruction applies.
std::string CodigoInstrucao(const std::string& texto) {
  if (orvo::rtl::Trim(texto).empty()) return {};
  if (texto.size() >= 2) return texto.substr(0, 2);
  return std::string(2 - texto.size(), ' ') + texto;
}

// Every vertical bar of the message starts a new line.
void MensagemEmLinhas(std::string_view texto, orvo::rtl::TStringList& linhas) {
  linhas.Clear();
  if (texto.empty()) return;
  size_t inicio = 0;
  for (size_t barra; (barra = texto.find('|', inicio)) != std::string_view::npos; inicio = barra + 1)
    linhas.Add(std::string(texto.substr(inicio, barra - inicio)));
  linhas.Add(std::string(texto.substr(inicio)));
}

// The codes, the kind of portfolio and the account a beneficiary has at one bank are not its own at
// another: after a change of bank, a key of them that a section lacks takes the value a fresh
// component has (`padrao`), never the one the last command left for the other bank (a convênio or
// a modality of another bank would reach this bank's slip and remittance). With the same bank they
// stay as they were, as every other key does; a section that is not there changes nothing.
void LerCedente(const TSecao& s, TOrvoCedente& c, const TOrvoCedente& padrao, TOrvoBoletoFCClass& impresso) {
  s.Manter("Nome", c.Nome);
  const std::string documento = s.Texto("CNPJCPF", c.CNPJCPF());
  // The beneficiary's kind as the INI gives it (0 a person), else as its document tells (11
  // digits, a CPF): a person's slip and remittance name a CPF, never a company.
  const bool pessoa = s.Codigo("TipoPessoa", orvo::foundation::FiltrarDigitos(documento).size() == 11 ? pFisica : pOutras, 4) == pFisica;
  c.TipoInscricao = pessoa ? TOrvoPessoaCedente::pFisica : TOrvoPessoaCedente::pJuridica;
  c.SetCNPJCPF(documento);
  s.Manter("Logradouro", c.Logradouro);
  s.Manter("Numero", c.NumeroRes);
  c.Bairro = s.Texto("Bairro", "");
  s.Manter("Cidade", c.Cidade);
  if (s.Valor("CEP")) c.CEP = s.CEP("CEP");
  s.Manter("Complemento", c.Complemento);
  s.Manter("UF", c.UF);
  c.CodigoCedente = s.Texto("CodigoCedente", padrao.CodigoCedente);
  c.Modalidade = s.Texto("Modalidade", padrao.Modalidade);
  c.Convenio = s.Texto("Convenio", padrao.Convenio);
  c.CodigoTransmissao = s.Texto("CodTransmissao", padrao.CodigoTransmissao);
  c.CaracTitulo = s.Codigo("CaracTitulo", padrao.CaracTitulo, Ordinal(tcDiretaEspecial) + 1);
  c.TipoCarteira = s.Codigo("TipoCarteira", padrao.TipoCarteira, Ordinal(tctEletronica) + 1);
  c.TipoDocumento = s.Inteiro("TipoDocumento", padrao.TipoDocumento);
  impresso.LayOut = s.Codigo("LayoutBol", impresso.LayOut, Ordinal(lCarneA5) + 1);
  c.ResponEmissao = s.Codigo("RespEmis", padrao.ResponEmissao, Ordinal(tbBancoPreEmite) + 1);
}

void LerBanco(const TSecao& s, const TDestinoIniBoleto& d) {
  TOrvoBoleto& b = d.Boleto;
  const TOrvoTipoCobranca anterior = b.Banco().TipoCobranca();
  const int numero = s.Inteiro("Numero", 0);
  const int indice = s.Inteiro("Indice", 0);
  // The key counts 0 for CNAB 240 and 1 for CNAB 400 (any other is refused); without it the layout is the one the
  // component has, a fresh one's (CNAB 400) in the program, where every command starts from a fresh component.
  const int cnab_atual = s.Codigo("CNAB", b.LayoutRemessa == c240 ? 0 : 1, 2);
  const int correspondente = s.Contagem("NumeroCorrespondente", 0);
  const int versaoArquivo = s.Contagem("VersaoArquivo", 0);
  const int versaoLote = s.Contagem("VersaoLote", 0);
  b.NumeroArquivo = s.Contagem("NumeroRemessa", 0);
  d.Impresso.SetDirLogo(s.Texto("DirLogo", ""));
  b.DirArqRemessa = CaminhoNaPasta(d.Pasta, s.Texto("DirRemessa", ""));
  b.DataArquivo = orvo::rtl::Now();
  b.PrefixArqRemessa = "e";
  // The index is a kind's ordinal: one past the last kind names no bank (and its low byte another one).
  if (indice < 0 || indice >= static_cast<int>(LinhasBancos().size()))
    s.Recusar("Indice", std::to_string(indice), "nenhum banco tem este índice");
  if (indice > 0)
    b.Banco().SetTipoCobranca(Enum<TOrvoTipoCobranca>(indice));
  else if (numero > 0)
    try {
      b.Banco().SetTipoCobranca(b.GetTipoCobranca(numero));
    } catch (const orvo::rtl::EConvertError&) {
      // A number several layouts share (637 Sofisa, 643 Pine) is told apart by a portfolio the
      // section does not give: the layout is chosen by its index.
      s.Recusar("Numero", std::to_string(numero), "o número é de mais de um leiaute, que a carteira escolhe: informe o Indice");
    }
  else
    b.Banco().SetTipoCobranca(TOrvoTipoCobranca::cobNenhum);
  const int cnab = b.Banco().TipoCobranca() == anterior ? cnab_atual : s.Codigo("CNAB", 1, 2);
  b.LayoutRemessa = cnab == 0 ? c240 : c400;
  if (orvo::rtl::Trim(b.Banco().Nome()) == "Não definido") throw orvo::foundation::EOrvoException(kBancoNaoDefinido);
  if (correspondente > 0) b.Banco().SetNumeroCorrespondente(correspondente);
  if (versaoArquivo > 0) b.Banco().SetLayoutVersaoArquivo(versaoArquivo);
  if (versaoLote > 0) b.Banco().SetLayoutVersaoLote(versaoLote);
}

// The account, as LerCedente's codes: a key the section lacks takes `padrao`'s value.
void LerConta(const TSecao& s, TOrvoCedente& c, const TOrvoCedente& padrao) {
  c.SetConta(s.Numeral("Conta", padrao.Conta()));
  c.ContaDigito = s.Texto("DigitoConta", padrao.ContaDigito);
  c.SetAgencia(s.Numeral("Agencia", padrao.Agencia()));
  c.AgenciaDigito = s.Texto("DigitoAgencia", padrao.AgenciaDigito);
  c.DigitoVerificadorAgenciaConta = s.Texto("DigitoVerificadorAgenciaConta", padrao.DigitoVerificadorAgenciaConta);
}

// The branch and account kept from an earlier command, zero-filled again to the width of the bank
// this command chose.
void ReformatarConta(TOrvoCedente& c) {
  c.SetConta(c.Conta());
  c.SetAgencia(c.Agencia());
}

// The amount of the slip: it must fit the bar code's 10 digits (99.999.999,99), and it is rounded
// once, here, to the cent by the title's own rule, so the bar code, the printed value, the PIX
// payload and the remittance all carry the same cents.
void LerValorDocumento(const TSecao& s, TOrvoTitulo& t) {
  // A slip of no value is asked for with 0; a title without the key (a section cut short) is
  // never issued for 0,00.
  if (!s.Dado("ValorDocumento"))
    s.Recusar("ValorDocumento", s.Texto("ValorDocumento", ""), "o valor do documento é obrigatório (0 para um boleto sem valor)");
  const Currency valor = s.Valor("ValorDocumento", t.ValorDocumento());
  if (valor > Currency::DeEscalado(99'999'999'99 * 100))
    s.Recusar("ValorDocumento", s.Texto("ValorDocumento", ""),
              "acima de 99.999.999,99, o maior valor que o código de barras de um boleto leva");
  t.SetValorDocumento(valor);
}

// A due date before the document's own date (both given) is no schedule a bank registers.
void ExigirDatasDoTitulo(const TSecao& s, const TOrvoTitulo& t) {
  if (s.Valor("Vencimento").value_or("").empty() || s.Valor("DataDocumento").value_or("").empty()) return;
  if (DiaCivil(t.Vencimento()) < DiaCivil(t.DataDocumento))
    s.Recusar("Vencimento", s.Texto("Vencimento", ""),
              "anterior a DataDocumento (" + s.Texto("DataDocumento", "") + ")");
}

// What the reading of a title leaves to the thread that owns the bank: its nosso número, whose
// width some layouts work out in fields of their own as they check it. `lido`: the reading reached
// it, so a failure of the title's reading came after that check (and the check's own failure first).
struct TNossoNumeroAdiado {
  std::string texto;
  bool lido = false;
};

// `hoje`: the command's day, the one date a title without its own dates takes. Reads nothing that
// another title's reading writes: the titles are read on several threads at once.
void LerTitulo(const TSecao& s, TOrvoTitulo& t, const std::string& numeroDocumento, TDateTime hoje,
               TNossoNumeroAdiado& nosso_numero) {
  t.NumeroDocumento = numeroDocumento;
  MensagemEmLinhas(s.Valor("Mensagem").value_or(""), t.Mensagem());
  t.Aceite = s.Codigo("Aceite", atNao, Ordinal(atNao) + 1);
  t.OcorrenciaOriginal().Tipo = s.Codigo("OcorrenciaOriginal.TipoOcorrencia", toRemessaRegistrar, kQuantidadeTiposOcorrencia);
  t.SetTipoDiasProtesto(s.Codigo("TipoDiasProtesto", diCorridos, Ordinal(diUteis) + 1));
  t.TipoImpressao = s.Codigo("TipoImpressao", tipNormal, Ordinal(tipNormal) + 1);
  t.TipoDesconto = s.Codigo("TipoDesconto", tdNaoConcederDesconto, Ordinal(tdCancelamentoDesconto) + 1);
  t.TipoDesconto2 = s.Codigo("TipoDesconto2", tdNaoConcederDesconto, Ordinal(tdCancelamentoDesconto) + 1);
  t.MultaValorFixo = s.Booleano("MultaValorFixo", false);
  const std::string_view local = s.Valor("LocalPagamento").value_or("");
  if (!orvo::rtl::TrimView(local).empty()) t.LocalPagamento = local;
  t.SetVencimento(s.Data("Vencimento", hoje));
  t.DataDocumento = s.Data("DataDocumento", hoje);
  t.DataProcessamento = s.Data("DataProcessamento", hoje);
  t.DataAbatimento = s.Data("DataAbatimento", 0);
  t.DataDesconto = s.Data("DataDesconto", 0);
  t.DataMoraJuros = s.Data("DataMoraJuros", 0);
  t.DataMulta = s.Data("DataMulta", 0);
  t.SetDiasDeProtesto(s.Contagem("DiasDeProtesto", 0));
  if (t.DiasDeProtesto() == 0) t.SetDataProtesto(s.Data("DataProtesto", 0));
  t.DataBaixa = s.Data("DataBaixa", 0);
  t.DataLimitePagto = s.Data("DataLimitePagto", 0);
  s.Manter("Especie", t.EspecieDoc);
  t.SetCarteira(orvo::rtl::Trim(s.Valor("Carteira").value_or("")));
  nosso_numero.texto = s.NumeroDigitado("NossoNumero");
  nosso_numero.lido = true;
  LerValorDocumento(s, t);
  ExigirDatasDoTitulo(s, t);
  TOrvoSacado& sac = t.Sacado();
  sac.NomeSacado = s.Texto("SacadoNome", "");
  if (orvo::rtl::Trim(sac.NomeSacado).empty()) s.Recusar("SacadoNome", sac.NomeSacado, "o nome do pagador é obrigatório");
  // (1 is a person here, any other of the four kinds a company)
  sac.Pessoa = Ordinal(s.Codigo("SacadoPessoa", pOutras, Ordinal(pNenhum) + 1)) == 1 ? pFisica : pJuridica;
  sac.CNPJCPF = orvo::foundation::FiltrarDigitos(s.Valor("SacadoCNPJCPF").value_or(""));
  if (!sac.CNPJCPF.empty()) {
    const std::string erro = orvo::foundation::ErroDoCNPJouCPF(sac.CNPJCPF);
    if (!erro.empty()) s.Recusar("SacadoCNPJCPF", s.Texto("SacadoCNPJCPF", ""), erro);
  }
  s.Textos({{"SacadoLogradouro", &sac.Logradouro},
            {"SacadoNumero", &sac.Numero},
            {"SacadoBairro", &sac.Bairro},
            {"SacadoComplemento", &sac.Complemento},
            {"SacadoCidade", &sac.Cidade},
            {"SacadoUF", &sac.UF}});
  sac.CEP = s.CEP("SacadoCEP");
  s.Manter("SacadoEmail", sac.Email);
  s.Manter("EspecieMod", t.EspecieMod);
  t.Instrucao1 = CodigoInstrucao(s.Texto("Instrucao1", t.Instrucao1));
  t.Instrucao2 = CodigoInstrucao(s.Texto("Instrucao2", t.Instrucao2));
  t.TotalParcelas = s.Contagem("TotalParcelas", t.TotalParcelas);
  t.Parcela = s.Contagem("Parcela", t.Parcela);
  t.ValorAbatimento = s.Valor("ValorAbatimento", t.ValorAbatimento);
  t.ValorDesconto = s.Valor("ValorDesconto", t.ValorDesconto);
  t.ValorMoraJuros = s.Decimal("ValorMoraJuros", t.ValorMoraJuros);
  t.ValorIOF = s.Valor("ValorIOF", t.ValorIOF);
  t.ValorOutrasDespesas = s.Valor("ValorOutrasDespesas", t.ValorOutrasDespesas);
  s.Manter("SeuNumero", t.SeuNumero);
  t.PercentualMulta = s.Decimal("PercentualMulta", t.PercentualMulta);
  t.SetCodigoMora(s.Texto("CodigoMora", "1"));
  // The interest kind as the slip component's own INI gives it (0 per day, 1 monthly rate, 2 none,
  // 3 monthly amount, 4 daily rate): layouts that refuse a title without it (Vortx) are reached
  // through the command only so.
  const int juros = s.Inteiro("CodigoMoraJuros", Ordinal(cjIsento));
  if (juros < Ordinal(cjValorDia) || juros > Ordinal(cjTaxaDiaria))
    s.Recusar("CodigoMoraJuros", std::to_string(juros), "tipo de juros inexistente (0 a 4)");
  t.CodigoMoraJuros = Enum<TOrvoCodigoJuros>(juros);
  // The fine's kind likewise (0 fixed amount, 1 percentage, 2 none): Credisan takes only a
  // percentage or none.
  const int multa = s.Inteiro("CodigoMulta", Ordinal(cmValorFixo));
  if (multa < Ordinal(cmValorFixo) || multa > Ordinal(cmIsento))
    s.Recusar("CodigoMulta", std::to_string(multa), "tipo de multa inexistente (0 a 2)");
  t.CodigoMulta = Enum<TOrvoCodigoMulta>(multa);
  t.SetCodigoGeracao(s.Texto("CodigoGeracao", "2"));
  TOrvoSacadoAvalista& a = sac.SacadoAvalista();
  s.Textos({{"SacadoAvalistaNomeAvalista", &a.NomeAvalista},
            {"SacadoAvalistaCNPJCPF", &a.CNPJCPF},
            {"SacadoAvalistaLogradouro", &a.Logradouro},
            {"SacadoAvalistaNumero", &a.Numero},
            {"SacadoAvalistaComplemento", &a.Complemento},
            {"SacadoAvalistaBairro", &a.Bairro},
            {"SacadoAvalistaCidade", &a.Cidade},
            {"SacadoAvalistaUF", &a.UF},
            {"SacadoAvalistaEmail", &a.Email},
            {"SacadoAvalistaFone", &a.Fone},
            {"SacadoAvalistaInscricaoNr", &a.InscricaoNr}});
  a.CEP = s.CEP("SacadoAvalistaCEP");
  // The invoice layout's detail lines ("|" a line break): the customer reads them under
  // "Detalhamento do Boleto:", and an API that takes a description sends them.
  MensagemEmLinhas(s.Valor("Detalhamento").value_or(""), t.Detalhamento());
}

// The title's answer, every value as the bank's layout builds it, added to `resposta`.
void AcrescentarRespostaDoTitulo(std::string& resposta, TOrvoBanco& banco, TOrvoTitulo& t, const std::string& secao) {
  const TValoresDoTitulo v = banco.MontarValoresDoTitulo(t);
  const std::initializer_list<std::string_view> partes = {
      std::string_view("["), std::string_view(secao), std::string_view("]\r\nNossoNumero="),
      std::string_view(v.NossoNumero), std::string_view("\r\nCodigoBarras="), std::string_view(v.CodigoBarras),
      std::string_view("\r\nLinhaDigitavel="), std::string_view(v.LinhaDigitavel), std::string_view(kCRLF)};
  size_t tamanho = resposta.size();
  for (std::string_view parte : partes) tamanho += parte.size();
  resposta.reserve(tamanho);
  for (std::string_view parte : partes) resposta.append(parte);
}

bool BancoNaoDefinido(TOrvoBoleto& b) { return orvo::rtl::Trim(b.Banco().Nome()) == "Não definido"; }

// "Titulo" or "Titulo" and a number, in any case: the sections the titles are read from.
bool SecaoDeTitulo(std::string_view nome) {
  constexpr std::string_view kTitulo = "titulo";
  if (nome.size() < kTitulo.size()) return false;
  for (size_t i = 0; i < kTitulo.size(); ++i)
    if ((nome[i] | 0x20) != kTitulo[i]) return false;
  return nome.find_first_not_of("0123456789", kTitulo.size()) == std::string_view::npos;
}

// A line as the error shows it: at most 80 bytes, never cut inside a character.
std::string LinhaMostrada(std::string_view linha) {
  if (linha.size() <= 80) return std::string(linha);
  size_t fim = 80;
  while (fim > 0 && (static_cast<unsigned char>(linha[fim]) & 0xC0) == 0x80) --fim;
  return std::string(linha.substr(0, fim)) + "...";
}

// A file cut or broken inside a section's name ("[Titulo2" without its "]") would put the keys
// after it in the section before, where the first of each name wins: that title would drop out of
// the answer, the remittance and the PDF unseen. A line of a section that is no key ("Venc" of a
// file cut inside "Vencimento=...", in a title, the beneficiary or the account) is a value lost
// the same way. Either refuses the file, naming it and the line, before anything of it is read.
void ExigirLinhasLegiveis(const TIniView& ini, const std::string& arquivo) {
  for (const TIniView::LooseLine& l : ini.LooseLines()) {
    const std::string onde = arquivo + ", linha " + std::to_string(l.number) + ": \"" + LinhaMostrada(l.text) + "\" ";
    if (l.text.front() == '[')
      throw orvo::foundation::EOrvoException(onde + "não é um nome de seção (falta o \"]\" no fim)");
    if (!l.section.empty())
      throw orvo::foundation::EOrvoException(onde + "em [" + std::string(l.section) + "] não é chave=valor");
  }
}

// The document number of a title's section, "FIM" when the section is not there. A section of a
// title without one is refused: read as the list's end, it would drop that title and every one
// after it without a word.
std::string_view NumeroDoTitulo(const TIniView& ini, const TIniView::TSectionKeys& chaves, const std::string& nome) {
  static constexpr orvo::rtl::TIniKey kNumeroDocumento("NumeroDocumento");
  const std::optional<std::string_view> numero = chaves.ValueOf(kNumeroDocumento);
  if (!numero && ini.SectionExists(nome))
    throw orvo::foundation::EOrvoException("[" + nome + "] sem NumeroDocumento: o número do documento do título é "
                                           "obrigatório (NumeroDocumento=FIM encerra a lista)");
  return numero.value_or("FIM");
}

// After the list ended where the section of title `ausente` is missing (1 when neither [Titulo1]
// nor [Titulo] is there), a section of a title of another number is a title the list would drop
// without a word ([Titulo3] or [Titulo12] after a missing [Titulo2], a [Titulo02] never looked
// for): the first of them in the text is refused.
void ExigirNenhumTituloDepois(const TIniView& ini, size_t ausente) {
  for (const std::string_view nome : ini.SectionNames()) {
    if (!SecaoDeTitulo(nome) || nome.size() == 6) continue;
    const std::string_view numero = nome.substr(6);
    size_t n = 0;
    const auto [fim, erro] = std::from_chars(numero.data(), numero.data() + numero.size(), n);
    if (erro == std::errc() && fim == numero.data() + numero.size() && numero.front() != '0' && n < ausente) continue;
    throw orvo::foundation::EOrvoException("[" + std::string(nome) + "]: título depois do fim da lista (falta a seção [Titulo" +
                                           std::to_string(ausente) + "])");
  }
}

// A title of the INI as read on its own: the section, its document number, the title made from it
// (none when making it failed), what is left of it for the bank, and its reading's failure. With a
// layout whose title steps are independent, the thread that read the title takes them too: then
// `passos_feitos`, and the nosso número's check failed (`erro_nosso_numero`) or the answer's
// failure is in `erro_resposta`. The title's answer, whichever thread made it, waits in `resposta`
// for the answers to be joined.
struct TTituloLido {
  // `fim`: no title has this place, nor any after it; `lacuna`: for want of its section.
  bool fim = false, lacuna = false;
  std::string secao, numero;
  TIniView::TSectionKeys chaves;
  std::unique_ptr<TOrvoTitulo> titulo;
  TNossoNumeroAdiado nosso_numero;
  std::exception_ptr erro;
  bool passos_feitos = false;
  std::exception_ptr erro_nosso_numero, erro_resposta;
  std::string resposta;
};

// `soltar(i)` frees the i-th of `total` titles: many at once when they are many.
template <class Soltar>
void SoltarMuitos(size_t total, const Soltar& soltar) noexcept {
  orvo::rtl::EmParalelo(total, orvo::rtl::FiosParaItens(total), soltar);
}

}  // namespace

std::string CaminhoNaPasta(const std::string& pasta, const std::string& nome) {
  if (nome.empty()) return nome;
  // A bare file name (most INIs and PDFs a command names) is the folder's own file: joined
  // here as the general steps below would join it, without taking both paths apart.
  if (nome.find('/') == std::string::npos && nome != "." && nome != "..") {
    std::string caminho = fs::path(pasta).lexically_normal().string();
    if (caminho.empty() || caminho == ".") return nome;
    if (caminho.back() != '/') caminho += '/';
    return caminho += nome;
  }
  const fs::path base = fs::path(pasta).lexically_normal();
  const fs::path dado(nome);
  bool volta = false;
  for (const fs::path& parte : dado)
    if (parte == "..") volta = true;
  const fs::path caminho = (dado.is_absolute() ? dado : base / dado).lexically_normal();
  const fs::path relativo = caminho.lexically_relative(base);
  if (volta || relativo.empty() || *relativo.begin() == "..")
    throw orvo::foundation::EOrvoException("Caminho fora da pasta do programa: " + nome);
  return caminho.string();
}

std::string LerIniBoletoOuFalhar(const TDestinoIniBoleto& d, const std::string& arquivo) {
  std::string resposta;
  TOrvoBoleto& b = d.Boleto;
  // The titles of the command before go first: a file refused below (a name outside the folder,
  // a cut section) leaves no title of another command for the PDF or remittance step to take.
  b.ListadeBoletos().Clear();
  // A file that is not there, or holds no section, is named: read as an INI of nothing it would
  // be answered for the empty list of titles, as if the file had been read.
  // INI text given where its file's name goes is not echoed: it may carry the bank's credentials.
  if (arquivo.find_first_of("\r\n=") != std::string::npos)
    throw orvo::foundation::EOrvoException(
        "O parâmetro não é o nome de um arquivo INI: os comandos COB leem o INI de um arquivo.");
  const std::string caminho = CaminhoNaPasta(d.Pasta, arquivo);
  std::error_code erro;
  if (!fs::is_regular_file(caminho, erro))
    throw orvo::foundation::EOrvoException("Arquivo " + arquivo + " não encontrado.");
  const TIniView ini(caminho);
  if (ini.SectionCount() == 0)
    throw orvo::foundation::EOrvoException("Arquivo " + arquivo + ": o arquivo está vazio (nenhuma seção)");
  ExigirLinhasLegiveis(ini, arquivo);
  // The bank first: what the beneficiary's sections lack depends on whether it changed.
  const TOrvoTipoCobranca anterior = b.Banco().TipoCobranca();
  if (ini.SectionExists("Banco")) LerBanco(TSecao(ini, "Banco"), d);
  const TOrvoCedente novo(b);
  TOrvoCedente& c = b.Cedente();
  const TOrvoCedente& padrao = b.Banco().TipoCobranca() == anterior ? c : novo;
  if (ini.SectionExists("Cedente")) LerCedente(TSecao(ini, "Cedente"), c, padrao, d.Impresso);
  if (ini.SectionExists("Conta"))
    LerConta(TSecao(ini, "Conta"), c, padrao);
  else if (ini.SectionExists("Banco"))
    ReformatarConta(c);
  if (ini.SectionExists("SofwareHouse"))
    d.Impresso.SoftwareHouse = ini.ReadString("SofwareHouse", "Nome", "Nome SoftwareHouse");
  if (ini.SectionExists("PDF"))
    d.Impresso.SetNomeArquivo(CaminhoNaPasta(d.Pasta, ini.ReadString("PDF", "NomeArquivo", "")));
  if (!ini.SectionExists("Titulo") && !ini.SectionExists("Titulo1")) {
    ExigirNenhumTituloDepois(ini, 1);
    return resposta;
  }
  if (BancoNaoDefinido(b)) throw orvo::foundation::EOrvoException(kBancoNaoDefinido);
  // The titles' sections in their numbers' order, up to the first that ends the list (its number
  // "FIM", or its section missing):
  // each title's section is found by the thread that reads it. No INI has more titles than
  // sections (each title is a section of its own), so the titles' places are made at once.
  const size_t candidatos = ini.SectionCount();
  std::vector<TTituloLido> lidos(candidatos);
  // The titles after a failure, made but never taken into the list, go as the list's do.
  const orvo::rtl::ScopeExit soltar_os_de_fora([&lidos]() noexcept {
    if (std::any_of(lidos.begin(), lidos.end(), [](const TTituloLido& l) { return l.titulo != nullptr; }))
      SoltarMuitos(lidos.size(), [&lidos](size_t i) noexcept { lidos[i].titulo.reset(); });
  });
  // The place of the first section found to end the list: no thread reads a title after it.
  std::atomic<size_t> fim{candidatos};
  const auto achar = [&](size_t i) {
    TTituloLido& l = lidos[i];
    std::string nome = "Titulo" + std::to_string(i + 1);
    TIniView::TSectionKeys chaves = ini.FindSectionKeys(nome);
    std::string_view numero = NumeroDoTitulo(ini, chaves, nome);
    const bool lacuna = numero == "FIM" && !ini.SectionExists(nome);
    if (numero == "FIM" && i == 0) {
      nome = "Titulo";
      chaves = ini.FindSectionKeys(nome);
      numero = NumeroDoTitulo(ini, chaves, nome);
    }
    if (numero == "FIM") {
      l.fim = true;
      l.lacuna = lacuna;
      size_t antes = fim.load(std::memory_order_relaxed);
      while (i < antes && !fim.compare_exchange_weak(antes, i, std::memory_order_relaxed)) {
      }
      return false;
    }
    l.secao = std::move(nome);
    l.numero.assign(numero);
    l.chaves = chaves;
    return true;
  };
  // Each title made and read from its section into its own place, many at once; a failure stays
  // with its title. What asks the bank's layout (the nosso número's check, the answer) is done by
  // this thread, title by title in order as each is read (it reads titles itself while the next
  // one is not ready), unless the layout's title steps are independent, when the thread that read
  // the title takes them as well; the first failure is always this thread's, in the titles' order:
  // the same titles, answer and error as one title read after the other. The other threads touch
  // nothing of the bank that this one changes.
  const TDateTime hoje = orvo::rtl::Date();
  const std::string local_pagamento = b.Banco().LocalPagamento();
  const TDateTime agora = orvo::rtl::Now();
  const bool passos_nos_fios = b.Banco().PassosDoTituloIndependentes();
  const size_t total = lidos.size();
  std::vector<std::atomic<bool>> prontos(total);
  std::atomic<bool> parar{false};
  const auto ler = [&](size_t i) noexcept {
    TTituloLido& l = lidos[i];
    bool achado = false;
    if (!parar.load(std::memory_order_relaxed) && i < fim.load(std::memory_order_relaxed)) {
      try {
        achado = achar(i);
      } catch (...) {
        l.erro = std::current_exception();
      }
    }
    if (achado) {
      try {
        l.titulo = std::make_unique<TOrvoTitulo>(b, local_pagamento, agora);
        LerTitulo(TSecao(ini, l.chaves, l.secao), *l.titulo, l.numero, hoje, l.nosso_numero);
      } catch (...) {
        l.erro = std::current_exception();
      }
      // (the steps a failure before the nosso número leaves out are left out here too)
      if (passos_nos_fios && l.titulo && (!l.erro || l.nosso_numero.lido)) {
        try {
          l.titulo->SetNossoNumero(l.nosso_numero.texto);
        } catch (...) {
          l.erro_nosso_numero = std::current_exception();
        }
        if (!l.erro && !l.erro_nosso_numero) {
          try {
            AcrescentarRespostaDoTitulo(l.resposta, b.Banco(), *l.titulo, l.secao);
          } catch (...) {
            l.erro_resposta = std::current_exception();
          }
        }
        l.passos_feitos = true;
      }
    }
    prontos[i].store(true, std::memory_order_release);
    prontos[i].notify_one();
  };
  orvo::rtl::TBlocos blocos(total);
  // Each other thread marks the end of its arena when it is done, for the idle program to hand
  // back once the titles are freed (this thread's arena is the main one, handed back anyway).
  auto trabalhar = [&]() noexcept {
    while (blocos.Fazer(ler)) {
    }
    orvo::rtl::MarkThisThreadsArenaEnd();
  };
  const orvo::rtl::TFios<decltype(trabalhar)> outros(orvo::rtl::FiosParaItens(total) - 1, trabalhar);
  // (a failure below: the other threads make no more titles, and are joined before `lidos` goes)
  const orvo::rtl::ScopeExit parar_os_outros([&parar]() noexcept { parar.store(true, std::memory_order_relaxed); });
  size_t respondidos = 0;
  for (size_t i = 0; i < total; ++i) {
    while (!prontos[i].load(std::memory_order_acquire))
      if (!blocos.Fazer(ler)) prontos[i].wait(false, std::memory_order_acquire);
    TTituloLido& l = lidos[i];
    if (l.fim) {
      if (l.lacuna) ExigirNenhumTituloDepois(ini, i + 1);
      break;
    }
    if (!l.titulo) std::rethrow_exception(l.erro);
    TOrvoTitulo& titulo = *l.titulo;
    b.ListadeBoletos().Add(std::move(l.titulo));
    if (l.erro && !l.nosso_numero.lido) std::rethrow_exception(l.erro);
    if (l.passos_feitos) {
      if (l.erro_nosso_numero) std::rethrow_exception(l.erro_nosso_numero);
      if (l.erro) std::rethrow_exception(l.erro);
      if (l.erro_resposta) std::rethrow_exception(l.erro_resposta);
      ++respondidos;
      continue;
    }
    titulo.SetNossoNumero(l.nosso_numero.texto);
    if (l.erro) std::rethrow_exception(l.erro);
    AcrescentarRespostaDoTitulo(l.resposta, b.Banco(), titulo, l.secao);
    ++respondidos;
  }
  // The titles' answers joined in their order once all are made: the answer of megabytes is
  // sized once, never grown (and copied) title by title.
  size_t tamanho = 0;
  for (size_t i = 0; i < respondidos; ++i) tamanho += lidos[i].resposta.size();
  resposta.reserve(tamanho);
  for (size_t i = 0; i < respondidos; ++i) resposta.append(lidos[i].resposta);
  return resposta;
}

void SoltarTitulos(TOrvoBoleto& boleto) noexcept {
  TListadeBoletos& lista = boleto.ListadeBoletos();
  SoltarMuitos(static_cast<size_t>(lista.Count()), [&lista](size_t i) noexcept { lista.SetObject(static_cast<int>(i), nullptr); });
  lista.Clear();
}

std::string RespostaDeErroBoleto(const std::string& mensagem) { return std::string("[Erro]") + kCRLF + "Mensagem=" + mensagem; }

std::string LerIniBoleto(const TDestinoIniBoleto& destino, const std::string& arquivo) {
  try {
    return LerIniBoletoOuFalhar(destino, arquivo);
  } catch (const std::exception& e) {
    return RespostaDeErroBoleto(e.what());
  }
}

}  // namespace orvo::monitor
