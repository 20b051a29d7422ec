#include "nfe/ibp_tax.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <iterator>
#include <cmath>
#include <map>
#include <optional>
#include <system_error>
#include <utility>

#include "foundation/documents/validador.h"
#include "foundation/json.h"
#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_float.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/integer_text.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfe {
namespace {

constexpr int kColunasDaTabela = 13;
constexpr const char* kTabelaNaoAberta = "Tabela de itens ainda não foi aberta!";
constexpr std::string_view kMascaraToken = "***";

// Settings that write and read numbers and dates the same on every machine: "." as the
// decimal separator, dates as day/month/year.
const rtl::TFormatSettings& FormatoComPonto() {
  static const rtl::TFormatSettings settings = [] {
    rtl::TFormatSettings s = rtl::BrazilianFormatSettings();
    s.DecimalSeparator = '.';
    s.ThousandSeparator = ',';
    return s;
  }();
  return settings;
}

// A percentage in its shortest decimal form ("13.45", "4"), with "." or with the regional
// decimal separator of the machine.
std::string Percentual(double valor) { return rtl::FloatToStr(valor, FormatoComPonto()); }
std::string PercentualRegional(double valor) { return rtl::FloatToStr(valor, rtl::FormatSettings()); }

std::string TextoDaTabela(TOrvoIBPTaxTabela tabela) { return std::to_string(static_cast<int32_t>(tabela)); }

// "dd/mm/yyyy"; the zero date for a blank text, nothing for a text that is no date.
std::optional<rtl::TDateTime> LerData(std::string_view texto) {
  texto = rtl::TrimView(texto);
  rtl::TDateTime data = 0;
  if (texto.empty()) return data;
  if (!rtl::TryStrToDate(texto, data, rtl::BrazilianFormatSettings())) return std::nullopt;
  return data;
}

// A rate or an amount, with "," or "." as its decimal separator; 0 for a blank text, nothing
// for a text that is no number.
std::optional<double> LerDecimal(std::string_view texto) {
  texto = rtl::TrimView(texto);
  if (texto.empty()) return 0.0;
  const double valor = foundation::TextoParaFloatOuPadrao(texto, std::nan(""));
  if (std::isnan(valor)) return std::nullopt;
  return valor;
}

void DividirLinha(std::string_view linha, rtl::TStringList& campos) {
  foundation::DividirComAspas(linha, campos, U'"', U';');
}

std::string ColunasInvalidas(int linha, int encontradas) {
  return "Linha " + std::to_string(linha) + ": Registro inválido, quantidade de colunas \"" +
         std::to_string(encontradas) + "\" diferente do esperado \"" + std::to_string(kColunasDaTabela) + "\"!";
}

std::string CampoInvalido(int linha, std::string_view campo, std::string_view texto, std::string_view motivo) {
  return "Linha " + std::to_string(linha) + ": Registro inválido, " + std::string(campo) + " \"" +
         std::string(rtl::TrimView(texto)) + "\" " + std::string(motivo) + "!";
}

std::string EscaparDescricao(std::string_view descricao) { return foundation::TraduzirEntidadesXml(descricao); }

// The members of a flat JSON reply, by name without regard to letter case, each as text:
// strings as they stand, numbers and booleans as JSON writes them, null as the empty text.
// A reply that is not a JSON object, or a member that is not of its kind, is refused with
// EOrvoIBPTax naming it: a rate read as 0 would print a wrong approximate tax.
class MembrosDaResposta {
 public:
  explicit MembrosDaResposta(std::string_view json) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
      throw EOrvoIBPTax("Resposta da API IBPT ilegível: não é um objeto JSON: \"" +
                        std::string(json.substr(0, 200)) + "\"");
    for (const auto& [nome, valor] : doc.items())
      FMembros.emplace(rtl::Utf8UpperCase(nome), foundation::TOrvoJSONValueAs::String(&valor));
  }

  std::string Texto(std::string_view nome) const {
    auto it = FMembros.find(rtl::Utf8UpperCase(nome));
    return it == FMembros.end() ? std::string() : it->second;
  }
  int32_t Inteiro(std::string_view nome) const {
    const std::string texto = Texto(nome);
    int32_t valor = 0;
    if (rtl::TrimView(texto).empty()) return 0;
    if (!rtl::TryStrToInt(rtl::TrimView(texto), valor)) Recusar(nome, texto, "não é um número inteiro");
    return valor;
  }
  double Decimal(std::string_view nome) const {
    const std::string texto = Texto(nome);
    const std::optional<double> valor = LerDecimal(texto);
    if (!valor) Recusar(nome, texto, "não é um número");
    return *valor;
  }
  rtl::TDateTime Data(std::string_view nome) const {
    const std::string texto = Texto(nome);
    const std::optional<rtl::TDateTime> data = LerData(texto);
    if (!data) Recusar(nome, texto, "não é uma data válida");
    return *data;
  }

 private:
  [[noreturn]] static void Recusar(std::string_view nome, std::string_view texto, std::string_view motivo) {
    throw EOrvoIBPTax("Resposta da API IBPT ilegível: " + std::string(nome) + "=\"" + std::string(texto) +
                      "\": " + std::string(motivo));
  }

  std::map<std::string, std::string> FMembros;  // the first member of each name
};

// The fields both replies share.
template <class DTO>
void PreencherComuns(DTO& dto, const MembrosDaResposta& m) {
  dto.Codigo = m.Texto("Codigo");
  dto.UF = m.Texto("UF");
  dto.Descricao = m.Texto("Descricao");
  dto.Nacional = m.Decimal("Nacional");
  dto.Estadual = m.Decimal("Estadual");
  dto.Municipal = m.Decimal("Municipal");
  dto.Importado = m.Decimal("Importado");
  dto.VigenciaInicio = m.Data("VigenciaInicio");
  dto.VigenciaFim = m.Data("VigenciaFim");
  dto.Chave = m.Texto("Chave");
  dto.Versao = m.Texto("Versao");
  dto.Fonte = m.Texto("Fonte");
  dto.Valor = m.Decimal("Valor");
  dto.ValorTributoNacional = m.Decimal("ValorTributoNacional");
  dto.ValorTributoEstadual = m.Decimal("ValorTributoEstadual");
  dto.ValorTributoMunicipal = m.Decimal("ValorTributoMunicipal");
  dto.ValorTributoImportado = m.Decimal("ValorTributoImportado");
}

}  // namespace

// ---- Rows ---------------------------------------------------------------------------

TOrvoIBPTaxRegistro* TOrvoIBPTaxRegistros::New() {
  auto registro = std::make_unique<TOrvoIBPTaxRegistro>();
  TOrvoIBPTaxRegistro* novo = registro.get();
  Add(std::move(registro));
  return novo;
}

// ---- Component ----------------------------------------------------------------------

TOrvoIBPTax::TOrvoIBPTax(foundation::TOrvoComponent* AOwner) : foundation::TOrvoHTTP(AOwner) {}

TOrvoIBPTax::~TOrvoIBPTax() = default;

// ---- Loading --------------------------------------------------------------------------

bool TOrvoIBPTax::AbrirTabela(const std::string& AFileName) {
  if (!rtl::Trim(AFileName).empty()) {
    std::error_code erro;
    if (!std::filesystem::is_regular_file(AFileName, erro))
      throw EOrvoIBPTax("Arquivo informado \"" + AFileName + "\" não encontrando!");
    Arquivo.LoadFromFile(AFileName);
    LerTabela();
  } else if (Arquivo.Count() == 0) {
    if (rtl::Trim(URLDownload).empty()) throw EOrvoIBPTax("URL para download da tabela IBPT não foi informada!");
    DownloadTabela();
  }
  return Itens.Count() > 0;
}

bool TOrvoIBPTax::AbrirTabela(std::istream& AConteudoArquivo) {
  Arquivo.Clear();
  std::string bytes{std::istreambuf_iterator<char>(AConteudoArquivo), std::istreambuf_iterator<char>()};
  rtl::TTextEncoding codificacao;
  Arquivo.SetText(rtl::DecodeTextFile(bytes, codificacao));
  LerTabela();
  return Itens.Count() > 0;
}

bool TOrvoIBPTax::AbrirTabela(const rtl::TStringList* AConteudoArquivo) {
  if (!AConteudoArquivo) throw rtl::EStreamError("TStringList não pode ser vazio!");
  Arquivo.Clear();
  Arquivo.SetText(AConteudoArquivo->Text());
  LerTabela();
  return Itens.Count() > 0;
}

bool TOrvoIBPTax::DownloadTabela() {
  if (rtl::Trim(URLDownload).empty())
    throw EOrvoIBPTax("URL do arquivo .csv não foi informado em \"URLDownload!\"");
  HTTPGet(URLDownload);
  Arquivo.SetText(foundation::DecodificarAnsiOuUtf8(HTTPResponse(), RespIsUTF8()));
  LerTabela();
  return true;
}

void TOrvoIBPTax::ReportarErro(const std::string& ALinha, const std::string& AErro) {
  if (OnErroImportacao) OnErroImportacao(ALinha, AErro);
}

int TOrvoIBPTax::LerTabela() {
  if (Arquivo.Count() == 0) throw EOrvoIBPTax("Arquivo de itens não foi baixado!");

  VersaoArquivo.clear();
  Fonte.clear();
  ChaveArquivo.clear();
  VigenciaInicio = 0;
  VigenciaFim = 0;
  Itens.Clear();

  rtl::TStringList campos;
  // The first data line also carries the table's validity, key, version and source.
  if (Arquivo.Count() > 1) {
    DividirLinha(Arquivo[1], campos);
    if (campos.Count() == kColunasDaTabela) {
      // A validity that is no date is reported and left as no date; the line's row is judged below.
      const std::optional<rtl::TDateTime> inicio = LerData(campos[8]);
      const std::optional<rtl::TDateTime> fim = LerData(campos[9]);
      if (!inicio) ReportarErro(Arquivo[1], CampoInvalido(1, "início da vigência", campos[8], "não é uma data válida"));
      if (!fim) ReportarErro(Arquivo[1], CampoInvalido(1, "fim da vigência", campos[9], "não é uma data válida"));
      VigenciaInicio = inicio.value_or(0);
      VigenciaFim = fim.value_or(0);
      ChaveArquivo = campos[10];
      VersaoArquivo = campos[11];
      Fonte = campos[12];
    }
  } else {
    // A header with no data line under it.
    ReportarErro("", ColunasInvalidas(1, 0));
  }

  for (int i = 1; i < Arquivo.Count(); ++i) {
    const std::string& linha = Arquivo[i];
    DividirLinha(rtl::TrimView(linha), campos);
    if (campos.Count() != kColunasDaTabela) {
      // Some tables quote the letters Ex alone, which breaks the split of the line.
      std::string reparada = linha;
      if (size_t p = reparada.find("\"Ex\""); p != std::string::npos) reparada.replace(p, 4, "Ex");
      DividirLinha(reparada, campos);
    }
    if (campos.Count() == 0) break;  // an empty line ends the table

    if (campos.Count() < 3) {
      ReportarErro(linha, ColunasInvalidas(i, campos.Count()));
    } else if (rtl::TrimView(campos[2]).empty()) {
      ReportarErro(linha, "Linha " + std::to_string(i) + ": Registro inválido, registro em branco!");
    } else if (campos.Count() == kColunasDaTabela) {
      int32_t tabela = 0;
      try {
        tabela = rtl::StrToInt(rtl::TrimView(campos[2]));
      } catch (const rtl::EConvertError& e) {
        // A row whose kind cannot be read stays out of the table.
        ReportarErro(linha, "Linha " + std::to_string(i + 1) + ": " + e.what());
        continue;
      }
      // A rate that is no number keeps its row out of the table, reported like the other
      // lines that do not read, never a rate of 0 in its place.
      static constexpr const char* kTaxas[] = {"alíquota federal nacional", "alíquota federal importado",
                                               "alíquota estadual", "alíquota municipal"};
      double taxas[4] = {};
      bool taxasLidas = true;
      for (int t = 0; t < 4 && taxasLidas; ++t) {
        const std::optional<double> lida = LerDecimal(campos[4 + t]);
        if (!lida) {
          ReportarErro(linha, CampoInvalido(i, kTaxas[t], campos[4 + t], "não é um número"));
          taxasLidas = false;
        } else {
          taxas[t] = *lida;
        }
      }
      if (!taxasLidas) continue;
      TOrvoIBPTaxRegistro* registro = Itens.New();
      registro->NCM = rtl::Trim(campos[0]);
      registro->Excecao = rtl::Trim(campos[1]);
      registro->Tabela = static_cast<TOrvoIBPTaxTabela>(tabela);
      registro->Descricao = rtl::Trim(campos[3]);
      registro->FederalNacional = taxas[0];
      registro->FederalImportado = taxas[1];
      registro->Estadual = taxas[2];
      registro->Municipal = taxas[3];
    } else {
      ReportarErro(linha, ColunasInvalidas(i, campos.Count()));
    }
  }
  return Itens.Count();
}

// ---- Searching ----------------------------------------------------------------------

namespace {

bool CodigoConfere(std::string_view codigo, std::string_view ncm, bool parcial) {
  if (parcial) return !codigo.empty() && ncm.find(codigo) != std::string_view::npos;
  return rtl::SameText(codigo, ncm);
}

}  // namespace

void TOrvoIBPTax::VerificarItens() const {
  if (Itens.Count() == 0) throw EOrvoIBPTax(kTabelaNaoAberta);
}

TOrvoIBPTaxRegistro* TOrvoIBPTax::Procurar(const std::string& ACodigo, const std::string& AEX,
                                           TOrvoIBPTaxTabela ATabela, bool BuscaParcial) {
  VerificarItens();
  std::string_view codigo = rtl::TrimView(ACodigo);
  std::string_view ex = rtl::TrimView(AEX);
  for (TOrvoIBPTaxRegistro* registro : Itens)
    if (CodigoConfere(codigo, rtl::TrimView(registro->NCM), BuscaParcial) &&
        rtl::SameText(ex, rtl::TrimView(registro->Excecao)) && registro->Tabela == ATabela)
      return registro;
  return nullptr;
}

bool TOrvoIBPTax::Procurar(const std::string& ACodigo, std::string& ex, std::string& descricao,
                           TOrvoIBPTaxTabela& tabela, double& aliqFedNac, double& aliqFedImp, double& aliqEstadual,
                           double& aliqMunicipal, bool BuscaParcial) {
  VerificarItens();
  std::string_view codigo = rtl::TrimView(ACodigo);
  for (const TOrvoIBPTaxRegistro* registro : Itens) {
    if (!CodigoConfere(codigo, rtl::TrimView(registro->NCM), BuscaParcial)) continue;
    ex = registro->Excecao;
    descricao = registro->Descricao;
    tabela = registro->Tabela;
    aliqFedNac = registro->FederalNacional;
    aliqFedImp = registro->FederalImportado;
    aliqEstadual = registro->Estadual;
    aliqMunicipal = registro->Municipal;
    return true;
  }
  return false;
}

// ---- Exporting ----------------------------------------------------------------------

namespace {

// The exported text replaces the file in Windows-1252; an empty text writes nothing.
void GravarExportacao(const std::string& arquivo, const std::string& texto) {
  if (rtl::TrimView(texto).empty()) return;
  foundation::SobrescreverArquivo(arquivo, rtl::Utf8ToCp1252(texto), false);
}

std::string Delimitado(const TOrvoIBPTaxRegistros& itens, std::string_view delimitador, bool aspas) {
  std::string texto;
  auto campo = [&](std::string_view valor) {
    if (aspas) texto += '"';
    texto += valor;
    if (aspas) texto += '"';
    texto += delimitador;
  };
  for (const TOrvoIBPTaxRegistro* r : itens) {
    campo(r->NCM);
    campo(r->Excecao);
    campo(TextoDaTabela(r->Tabela));
    campo(Percentual(r->FederalNacional));
    campo(Percentual(r->FederalImportado));
    campo(Percentual(r->Estadual));
    campo(Percentual(r->Municipal));
    campo(r->Descricao);
    texto += "\r\n";
  }
  return texto;
}

std::string LarguraFixa(const TOrvoIBPTaxRegistros& itens) {
  using foundation::CompletarADireita;
  using foundation::CompletarAEsquerda;
  // A percentage times 100 in four digits: 4.2 is "0420", 13.45 is "1345".
  auto centesimos = [](double valor) { return CompletarAEsquerda(Percentual(valor * 100), 4, U'0'); };
  std::string texto;
  for (const TOrvoIBPTaxRegistro* r : itens) {
    texto += CompletarADireita(r->NCM, 10);
    texto += CompletarADireita(r->Excecao, 2);
    texto += CompletarADireita(TextoDaTabela(r->Tabela), 1);
    texto += centesimos(r->FederalNacional);
    texto += centesimos(r->FederalImportado);
    texto += centesimos(r->Estadual);
    texto += centesimos(r->Municipal);
    texto += CompletarADireita(r->Descricao, 400);
    texto += "\r\n";
  }
  return texto;
}

std::string SeparadoPorVirgulas(const TOrvoIBPTaxRegistros& itens) {
  std::string texto;
  for (const TOrvoIBPTaxRegistro* r : itens) {
    const std::string campos[] = {r->NCM,
                                  r->Excecao,
                                  TextoDaTabela(r->Tabela),
                                  Percentual(r->FederalNacional),
                                  Percentual(r->FederalImportado),
                                  Percentual(r->Estadual),
                                  Percentual(r->Municipal),
                                  r->Descricao};
    bool primeiro = true;
    for (const std::string& c : campos) {
      if (!primeiro) texto += ',';
      primeiro = false;
      texto += '"' + c + '"';
    }
    texto += "\r\n";
  }
  return texto;
}

std::string Xml(const TOrvoIBPTaxRegistros& itens) {
  std::string texto = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><IBPTax>";
  auto elemento = [&](std::string_view nome, std::string_view valor) {
    texto.append("<").append(nome).append(">").append(valor).append("</").append(nome).append(">");
  };
  for (const TOrvoIBPTaxRegistro* r : itens) {
    texto += "<imposto>";
    elemento("ncm", r->NCM);
    elemento("ex", r->Excecao);
    elemento("tabela", TextoDaTabela(r->Tabela));
    elemento("aliqFedNac", Percentual(r->FederalNacional));
    elemento("aliqFedImp", Percentual(r->FederalImportado));
    elemento("aliqEst", Percentual(r->Estadual));
    elemento("aliqMun", Percentual(r->Municipal));
    elemento("descricao", EscaparDescricao(r->Descricao));
    texto += "</imposto>";
  }
  texto += "</IBPTax>\r\n";
  return texto;
}

std::string Html(const TOrvoIBPTaxRegistros& itens) {
  static constexpr const char* kCabecalho[] = {
      "<html>",
      "<head>",
      "    <title>Tabela Imposto no Cupom</title>",
      "    <style type=\"text/css\">",
      "        body{font-family: Arial;}",
      "        th{color:white; font-size:8pt; background-color: black;}",
      "        tr{font-size:8pt;}",
      "        tr:nth-child(2n+1) {background-color: #DCDCDC;}",
      "    </style>",
      "</head>",
      "<body>",
      "    <table>",
      "        <tr>",
      "          <th>NCM</th>",
      "          <th>Exceção</th>",
      "          <th>Tabela</th>",
      "          <th>Aliq. Federal Nacional</th>",
      "          <th>Aliq. Federal Importado</th>",
      "          <th>Aliq. Estadual</th>",
      "          <th>Aliq. Municipal</th>",
      "          <th>Descrição</th>",
      "        </tr>",
  };
  std::string texto;
  for (const char* linha : kCabecalho) texto.append(linha).append("\r\n");
  auto celula = [&](std::string_view valor) { texto.append("<td>").append(valor).append("</td>\r\n"); };
  for (const TOrvoIBPTaxRegistro* r : itens) {
    texto += "<tr>\r\n";
    celula(r->NCM);
    celula(r->Excecao);
    celula(TextoDaTabela(r->Tabela));
    celula(PercentualRegional(r->FederalNacional));
    celula(PercentualRegional(r->FederalImportado));
    celula(PercentualRegional(r->Estadual));
    celula(PercentualRegional(r->Municipal));
    celula(EscaparDescricao(r->Descricao));
    texto += "</tr>\r\n";
  }
  texto += "    </table>\r\n</body>\r\n</html>\r\n\r\n";
  return texto;
}

}  // namespace

void TOrvoIBPTax::Exportar(const std::string& AArquivo, TOrvoIBPTaxExporta ATipo) {
  VerificarItens();
  std::string texto;
  switch (ATipo) {
    case exTXT: texto = LarguraFixa(Itens); break;
    case exCSV: texto = Delimitado(Itens, ";", true); break;
    case exDSV: texto = SeparadoPorVirgulas(Itens); break;
    case exXML: texto = Xml(Itens); break;
    case exHTML: texto = Html(Itens); break;
  }
  GravarExportacao(AArquivo, texto);
}

void TOrvoIBPTax::Exportar(const std::string& AArquivo, const std::string& ADelimitador, bool AQuoted) {
  VerificarItens();
  GravarExportacao(AArquivo, Delimitado(Itens, ADelimitador, AQuoted));
}

// ---- Web API ------------------------------------------------------------------------

std::string TOrvoIBPTax::MascararToken(std::string ATexto) const {
  std::string token = rtl::Trim(Token);
  if (token.empty()) return ATexto;
  for (const std::string& forma : {AjustaParam(token), token})
    ATexto = foundation::SubstituirTextoRapido(ATexto, forma, kMascaraToken);
  return ATexto;
}

void TOrvoIBPTax::VerificarConfiguracaoAPI() const {
  if (rtl::Trim(Token).empty()) throw EOrvoIBPTax("Token não foi configurado no componente OrvoIBPTax.");
  if (rtl::Trim(CNPJEmpresa).empty()) throw EOrvoIBPTax("CNPJ não foi configurado no componente OrvoIBPTax.");
  if (!foundation::ErroDoCNPJ(CNPJEmpresa).empty()) throw EOrvoIBPTax("CNPJ configurado é inválido.");
}

std::string TOrvoIBPTax::ConsultarAPI(const std::string& APath,
                                      const std::vector<std::pair<std::string, std::string>>& AParametros) {
  std::string url = URLBaseAPI + APath;
  char separador = '?';
  for (const auto& [nome, valor] : AParametros) {
    url += separador + nome + "=" + AjustaParam(valor);
    separador = '&';
  }
  url = foundation::FiltrarPelaPaginaAnsi(url);

  try {
    HTTPGet(url);
  } catch (const foundation::EOrvoHTTPError& e) {
    throw foundation::EOrvoHTTPError(MascararToken(e.what()));
  }
  return foundation::FiltrarPelaPaginaAnsi(foundation::DecodificarAnsiOuUtf8(HTTPResponse(), RespIsUTF8()));
}

TOrvoIBPTaxProdutoDTO TOrvoIBPTax::API_ConsultarProduto(const std::string& ANCM, const std::string& AUF,
                                                        int32_t AExcecao, const std::string& ACodigoProprio,
                                                        const std::string& ADescricaoProduto,
                                                        const std::string& AUnidadeMedida, double AValorUnitario,
                                                        const std::string& AGtin) {
  VerificarConfiguracaoAPI();
  if (rtl::Trim(ANCM).empty()) throw EOrvoIBPTax("NCM não foi informado.");
  if (rtl::Trim(AUF).empty()) throw EOrvoIBPTax("UF não foi informado.");
  if (AExcecao < 0) throw EOrvoIBPTax("Informe 0 quando não houver exceção ou o código da exceção.");

  std::vector<std::pair<std::string, std::string>> parametros = {
      {"token", Token},
      {"cnpj", foundation::FiltrarDigitos(CNPJEmpresa)},
      {"codigo", ANCM},
      {"uf", AUF},
      {"ex", std::to_string(AExcecao)},
      {"descricao", ADescricaoProduto},
      {"unidadeMedida", AUnidadeMedida},
      {"valor", rtl::FormatFloat("0.##", AValorUnitario, FormatoComPonto())},
      {"gtin", AGtin},
  };
  if (!rtl::Trim(ACodigoProprio).empty()) parametros.emplace_back("codigoInterno", ACodigoProprio);

  TOrvoIBPTaxProdutoDTO dto;
  dto.JSON = ConsultarAPI("/api/v1/produtos", parametros);
  MembrosDaResposta membros(dto.JSON);
  PreencherComuns(dto, membros);
  dto.EX = membros.Inteiro("EX");
  return dto;
}

TOrvoIBPTaxServicoDTO TOrvoIBPTax::API_ConsultarServico(const std::string& ANBS_LC116, const std::string& AUF,
                                                        const std::string& ADescricaoServico,
                                                        const std::string& AUnidadeMedida, double AValorUnitario) {
  VerificarConfiguracaoAPI();
  if (rtl::Trim(ANBS_LC116).empty()) throw EOrvoIBPTax("Código NBS/LC-116 não foi informado.");
  if (rtl::Trim(AUF).empty()) throw EOrvoIBPTax("UF não foi informado.");

  std::vector<std::pair<std::string, std::string>> parametros = {
      {"token", Token},
      {"cnpj", foundation::FiltrarDigitos(CNPJEmpresa)},
      {"codigo", ANBS_LC116},
      {"uf", AUF},
      {"descricao", ADescricaoServico},
      {"unidadeMedida", AUnidadeMedida},
      {"valor", rtl::FormatFloat("0.##", AValorUnitario, FormatoComPonto())},
  };

  TOrvoIBPTaxServicoDTO dto;
  dto.JSON = ConsultarAPI("/api/v1/servicos", parametros);
  MembrosDaResposta membros(dto.JSON);
  PreencherComuns(dto, membros);
  dto.Tipo = membros.Texto("Tipo");
  return dto;
}

}  // namespace orvo::nfe
