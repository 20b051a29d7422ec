// nfse/xml/nfse_xml_reader.cpp — the base of the NFS-e note readers: options, the NFS-e test,
// normalisation of replies, service-item codes, the items packed in the description and the link.
#include "nfse/xml/nfse_xml_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

#include "dfe/dfe_util.h"
#include "dfe/exceptions.h"
#include "dfe/xml/campos_da_leitura.h"
#include "dfe/xml/xml_base.h"
#include "foundation/json.h"
#include "foundation/util_datetime.h"
#include "foundation/util_math.h"
#include "foundation/util_strings.h"
#include "foundation/util_xmlhtml.h"
#include "nfse/xml/nfse_tab_servicos.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::nfse {

using dfe::TOrvoTipoCampo;

TNFSeRClass::TNFSeRClass(IOrvoNFSeXProvider& AOwner) : FpAOwner(&AOwner) { TNFSeRClass::AjustarOpcoesLeitura(); }

TNFSeRClass::~TNFSeRClass() = default;

bool TNFSeRClass::LerXml() { throw dfe::EOrvoDFeException(ClassName() + ".LerXml, não implementado"); }

bool TNFSeRClass::LerComOLeitor(TNFSeRClass& ALeitor) {
  ALeitor.Arquivo = Arquivo;
  ALeitor.NFSe = NFSe;
  ALeitor.Provedor = Provedor;
  ALeitor.Ambiente = Ambiente;
  ALeitor.IniParams = IniParams;
  const bool lido = ALeitor.LerXml();
  tpXML = ALeitor.tpXML;
  Arquivo = ALeitor.Arquivo;
  return lido;
}

void TNFSeRClass::AjustarOpcoesLeitura() {
  TConfigGeral& geral = Owner().ConfigGeral();
  FQuebradeLinha = geral.QuebradeLinha;
  geral.ImprimirLocalPrestServ = !geral.Params.TemParametro("NaoImprimirLocalPrestServ");
}

bool TNFSeRClass::XmlEhNFSe(std::string_view AXml) {
  const std::string texto = rtl::Utf8LowerCase(dfe::LimparPrefixosPadrao(AXml));
  return texto.find("/infnfse>") != std::string::npos || texto.find("/identificacaonfse>") != std::string::npos;
}

std::string TNFSeRClass::NormatizarXml(std::string_view AXml) {
  if (LimpezaAntes.empty() && LimpezaDepois.empty()) return NormatizarEntidades(AXml);
  std::string texto(AXml);
  for (const TPassoLimpeza& passo : LimpezaAntes) texto = AplicarPassoLimpeza(passo, texto);
  texto = NormatizarEntidades(texto);
  for (const TPassoLimpeza& passo : LimpezaDepois) texto = AplicarPassoLimpeza(passo, texto);
  return texto;
}

std::string TNFSeRClass::NormatizarEntidades(std::string_view AXml) {
  // Decoding "&lt;" before parsing would turn an escaped "<" of a description into markup: the
  // five XML entities and the numeric references are left to the parser.
  static constexpr std::string_view kEntidadesXml[] = {"amp", "lt", "gt", "quot", "apos"};
  std::string resultado;
  resultado.reserve(AXml.size());
  size_t i = 0;
  while (i < AXml.size()) {
    if (AXml[i] != '&') {
      // The text up to the next reference as it is.
      const size_t e = std::min(AXml.find('&', i), AXml.size());
      resultado.append(AXml.substr(i, e - i));
      i = e;
      continue;
    }
    const size_t fim = AXml.find(';', i + 1);
    const bool nomeValido = fim != std::string_view::npos && fim - i >= 2 && fim - i <= 32 &&
                            std::all_of(AXml.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                        AXml.begin() + static_cast<std::ptrdiff_t>(fim),
                                        [](char x) { return std::isalnum(static_cast<unsigned char>(x)) || x == '#'; });
    if (nomeValido) {
      const std::string_view nome = AXml.substr(i + 1, fim - i - 1);
      const std::string_view entidade = AXml.substr(i, fim - i + 1);
      const bool numerica = nome.front() == '#' && nome.size() > 1;
      if (numerica || std::find(std::begin(kEntidadesXml), std::end(kEntidadesXml), nome) != std::end(kEntidadesXml)) {
        resultado += entidade;
        i = fim + 1;
        continue;
      }
      const std::string caractere = foundation::TraduzirEntidadeHtml(entidade);
      if (caractere != entidade) {
        // A character that is markup itself goes back escaped.
        resultado += caractere == "&" ? "&amp;" : caractere == "<" ? "&lt;" : caractere == ">" ? "&gt;" : caractere;
        i = fim + 1;
        continue;
      }
    }
    resultado += "&amp;";
    ++i;
  }
  return resultado;
}

void TNFSeRClass::LerCampoLink() {
  if (!NFSe->Link.empty()) return;
  const std::string& outras = NFSe->OutrasInformacoes;
  const std::string minusculas = rtl::Utf8LowerCase(outras);
  size_t inicio = minusculas.find("http://");
  if (inicio == std::string::npos) inicio = minusculas.find("https://");
  std::string link;
  if (inicio != std::string::npos) {
    const size_t fim = outras.find(' ', inicio);
    link = outras.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
  } else {
    TConfigGeral& geral = Owner().ConfigGeral();
    TLinkNFSeParam parametros;
    parametros.Ambiente = static_cast<int32_t>(geral.Ambiente);
    parametros.ProLinkURL = Owner().ConfigWebServices().Producao.LinkURL;
    parametros.HomLinkURL = Owner().ConfigWebServices().Homologacao.LinkURL;
    parametros.xMunicipio = geral.xMunicipio;
    link = NFSe->LinkNFSe(&parametros);
  }
  NFSe->Link = rtl::Trim(link);
}

void TNFSeRClass::CarregarIniParamsTab(bool ASomenteUmaVez) {
  if (ASomenteUmaVez && FIniParamsTabCarregado) return;
  FTabServicos.Carregar();
  FIniParamsTabCarregado = true;
}

std::string TNFSeRClass::BuscarDescricaoServico(std::string_view ACodigo) {
  return FTabServicos.Descricao(ACodigo, ParamsTab, Owner().ConfigGeral());
}

double TNFSeRClass::AliquotaParaPercentual(double AAliquota) { return AAliquota < 1 ? AAliquota * 100 : AAliquota; }

std::string TNFSeRClass::CompletarCodigoServico(std::string_view ACodigo) {
  if (ACodigo.size() > 6) return std::string(ACodigo);
  const std::string_view resto = ACodigo.size() > 2 ? ACodigo.substr(2, 5) : std::string_view();
  int numero = 0;
  const auto [fim, erro] = std::from_chars(resto.data(), resto.data() + resto.size(), numero);
  if (erro != std::errc() || fim != resto.data() + resto.size()) numero = 0;
  std::string digitos = std::to_string(numero);
  if (digitos.size() < 5) digitos.insert(0, 5 - digitos.size(), '0');
  return std::string(ACodigo.substr(0, 2)) + digitos;
}

std::string TNFSeRClass::PadronizarItemServico(std::string_view ACodigo) {
  if (ACodigo.size() > 5) return std::string(ACodigo);
  const std::string curto = dfe::DigitosDoItemDeServico(foundation::FiltrarDigitos(ACodigo));
  // No item number at all: nothing is made up (an empty item stays empty, a text without digits
  // stays as it was written).
  if (curto.empty()) return rtl::Trim(std::string(ACodigo));
  std::string longo = curto;
  if (longo.size() < 6) longo.insert(0, 6 - longo.size(), '0');
  longo = longo.substr(0, 2) + "." + longo.substr(2, 2) + "." + longo.substr(4, 2);
  if (!BuscarDescricaoServico(longo).empty()) return longo;
  return curto.substr(0, 2) + "." + curto.substr(2, 2);
}

void TNFSeRClass::LerMunicipioIbge(int ACodigo, std::string& AUF, std::string& ANome) const {
  LerMunicipioDaTabela(IniParams, ACodigo, AUF, ANome);
}

namespace {

// The first bracketed group of the text: from the first "[" or "{" to its matching closing
// character (nesting of that kind counted); the whole text when none opens or the group never
// closes. With `json`, brackets inside JSON strings do not count, so a description holding "]"
// still gives the whole array.
std::string_view PrimeiroGrupo(std::string_view texto, bool json = false) {
  const size_t inicio = texto.find_first_of("[{");
  if (inicio == std::string_view::npos) return texto;
  const char abre = texto[inicio];
  const char fecha = abre == '[' ? ']' : '}';
  int nivel = 0;
  bool emTexto = false;
  for (size_t i = inicio; i < texto.size(); ++i) {
    if (json && emTexto) {
      if (texto[i] == '\\') ++i;
      else if (texto[i] == '"') emTexto = false;
      continue;
    }
    if (json && texto[i] == '"') emTexto = true;
    else if (texto[i] == abre) ++nivel;
    else if (texto[i] == fecha && --nivel == 0) return texto.substr(inicio, i - inicio + 1);
  }
  return texto;
}

}  // namespace

void TNFSeRClass::AdicionarItem(std::string ACodigo, std::string ADescricao, double AQuantidade,
                                double AValorUnitario, double AValorServico, double ABase, double AAliquota,
                                double AValorISS) {
  TItemServicoCollectionItem& item = *NFSe->Servico.ItemServico.New();
  if (ACodigo.empty()) ACodigo = NFSe->Servico.ItemListaServico;
  item.ItemListaServico = PadronizarItemServico(ACodigo);
  item.xItemListaServico = BuscarDescricaoServico(item.ItemListaServico);
  item.Descricao = std::move(ADescricao);
  item.Quantidade = AQuantidade;
  item.ValorUnitario = AValorUnitario;
  item.ValorTotal = AValorServico != 0 ? AValorServico : AQuantidade * AValorUnitario;
  const double base = ABase != 0 ? ABase : item.ValorTotal;
  item.ValorBCINSS = base;
  item.BaseCalculo = base;
  item.Aliquota = AAliquota;
  item.ValorISS = AValorISS != 0 ? AValorISS : base * AAliquota / 100;
}

std::string TNFSeRClass::DiscriminacaoDosItens(const TItemServicoCollection& AItens) {
  std::string discriminacao;
  for (int i = 0; i < AItens.Count(); ++i) {
    const std::string& descricao = AItens.Items(i)->Descricao;
    if (descricao.empty()) continue;
    if (!discriminacao.empty()) discriminacao += "\r\n";
    discriminacao += descricao;
  }
  return discriminacao;
}

void TNFSeRClass::ExtrairItensDaDiscriminacao(std::string_view ADiscriminacao) {
  TConfigGeral& geral = Owner().ConfigGeral();
  geral.DetalharServico = false;
  // A JSON group is taken with its strings' brackets left out of the count (a description may
  // hold "]"); any other text as it stands.
  const std::string_view grupoJson = PrimeiroGrupo(ADiscriminacao, true);
  const bool json = grupoJson.find("\":") != std::string_view::npos;
  std::string grupo(json ? grupoJson : PrimeiroGrupo(ADiscriminacao));
  for (char c : std::string_view("[]{}")) {
    if (grupo.find(c) == std::string::npos) return;
  }
  geral.DetalharServico = true;

  if (json) {
    auto documento = foundation::TOrvoJSONObject::Parse("{\"a\": " + grupo + "}");
    foundation::TOrvoJSONArray* itens = documento->GetAsJSONArray("a");
    auto moeda = [](foundation::TOrvoJSONObject* o, std::string_view nome) {
      return static_cast<double>(o->GetAsCurrency(nome)) / 10000.0;
    };
    for (int i = 0; i < itens->Count(); ++i) {
      foundation::TOrvoJSONObject* o = itens->GetItemAsJSONObject(i);
      AdicionarItem(o->GetAsString("ItemServico"), o->GetAsString("Descricao"), moeda(o, "Quantidade"),
                    moeda(o, "ValorUnitario"), moeda(o, "ValorServico"), moeda(o, "ValorBaseCalculo"),
                    moeda(o, "Aliquota"), moeda(o, "ValorISS"));
    }
    return;
  }

  const std::string repetido = "{[[Descricao={[[Descricao=";
  for (size_t p; (p = grupo.find(repetido)) != std::string::npos;) grupo.replace(p, repetido.size(), "{[[Descricao=");
  if (const size_t p = grupo.find("]]}]["); p != std::string::npos) grupo.resize(p + 3);

  // Keys are read in order with one moving position. A key an item lacks is looked for only up
  // to the next item's description, so it never takes a later item's value (and with it the
  // position past that item, which would lose the item).
  size_t posicao = 0;
  size_t limite = std::string::npos;
  auto ler = [&](std::string_view chave) -> std::string {
    const size_t achou = grupo.find(chave, posicao);
    if (achou == std::string::npos || (limite != std::string::npos && achou >= limite)) return {};
    const size_t inicio = std::min(achou + chave.size() + 1, grupo.size());
    const size_t fim = grupo.find(']', inicio);
    posicao = fim == std::string::npos ? grupo.size() : fim;
    return grupo.substr(inicio, posicao - inicio);
  };
  // A value that is no number stops the reading, naming the key.
  auto numero = [&](std::string_view chave) {
    const std::string escrito = ler(chave);
    std::string valor = escrito;
    std::replace(valor.begin(), valor.end(), '.', ',');
    const double lido = foundation::TextoParaFloatOuPadrao(valor, 0);
    if (!dfe::DecimalDoTextoValido(valor, lido))
      throw EOrvoNFSeCampoInvalido(dfe::MensagemDeCampoInvalido("Discriminacao", chave, escrito));
    return lido;
  };
  while (true) {
    limite = std::string::npos;
    std::string descricao = ler("Descricao");
    if (descricao.empty()) break;
    limite = grupo.find("Descricao", posicao);
    std::string codigo = ler("ItemServico");
    const double quantidade = numero("Quantidade");
    const double unitario = numero("ValorUnitario");
    const double servico = numero("ValorServico");
    const double base = numero("ValorBaseCalculo");
    const double aliquota = numero("Aliquota");
    const double iss = numero("ValorISS");
    AdicionarItem(std::move(codigo), std::move(descricao), quantidade, unitario, servico, base, aliquota, iss);
  }
}

void TNFSeRClass::LerDocumentoProprio(const std::function<void(std::string&)>& AAjustar,
                                      const std::function<TtpXML(const std::string&)>& ATipo,
                                      const std::function<void(TNode)>& ALer) {
  FQuebradeLinha = Owner().ConfigGeral().QuebradeLinha;
  if (Arquivo.empty()) throw std::runtime_error("Arquivo xml não carregado.");
  CarregarIniParamsTab(true);
  if (AAjustar) AAjustar(Arquivo);
  Arquivo = NormatizarXml(Arquivo);
  tpXML = ATipo(Arquivo);
  if (!TemElementoXml(Arquivo)) throw std::runtime_error("Arquivo xml vazio.");
  AnalisarArquivo();
  TNode raiz = Document().Root();
  if (!raiz) throw std::runtime_error("Arquivo xml vazio.");
  NFSe->tpXML = tpXML;
  ALer(raiz);
  ExtrairItensDaDiscriminacao(NFSe->Servico.Discriminacao);
  Document().Clear();
}

bool TNFSeRClass::TemElementoXml(std::string_view ATexto) {
  for (size_t p = ATexto.find('<'); p != std::string_view::npos; p = ATexto.find('<', p + 1)) {
    if (p + 1 < ATexto.size() && ATexto[p + 1] != '?' && ATexto[p + 1] != '!' && ATexto[p + 1] != '/') return true;
  }
  return false;
}

TNFSeRClass::TNode TNFSeRClass::Filho(TNode ANode, std::string_view ANome) {
  return ANode ? ANode->Childrens().FindAnyNs(ANome) : nullptr;
}

std::string TNFSeRClass::Texto(TNode ANode, std::string_view ANome) {
  return rtl::VarToStr(ObterConteudo(Filho(ANode, ANome), TOrvoTipoCampo::tcStr));
}

int TNFSeRClass::Inteiro(TNode ANode, std::string_view ANome) {
  return static_cast<int>(rtl::VarToInt64(Conteudo(ANode, ANome, TOrvoTipoCampo::tcInt)));
}

double TNFSeRClass::Decimal(TNode ANode, std::string_view ANome) {
  return rtl::VarToDouble(Conteudo(ANode, ANome, TOrvoTipoCampo::tcDe2));
}

rtl::TDateTime TNFSeRClass::Data(TNode ANode, std::string_view ANome) {
  return rtl::VarToDateTime(Conteudo(ANode, ANome, TOrvoTipoCampo::tcDat));
}

rtl::TDateTime TNFSeRClass::DataHora(TNode ANode, std::string_view ANome) {
  return rtl::VarToDateTime(Conteudo(ANode, ANome, TOrvoTipoCampo::tcDatHor));
}

rtl::Variant TNFSeRClass::Conteudo(TNode ANode, std::string_view ANome, TOrvoTipoCampo ATipo) {
  return ConteudoDoCampo(ANode, ANome, Filho(ANode, ANome), ATipo);
}

void TNFSeRClass::CampoInvalido(TNode AGrupo, std::string_view ANome, TNode ACampo) {
  dfe::TCamposEstritos<EOrvoNFSeCampoInvalido>::Invalido(AGrupo, ANome, ACampo);
}

int TNFSeRClass::InteiroDoTexto(TNode AGrupo, std::string_view ANome, std::string_view ATexto) {
  const std::optional<int64_t> valor = dfe::InteiroEstritoDoTexto(ATexto);
  if (!valor) throw EOrvoNFSeCampoInvalido(dfe::MensagemDeCampoInvalido(AGrupo ? AGrupo->Name() : "", ANome, ATexto));
  return static_cast<int>(*valor);
}

namespace {

// A sign and digits only: the lenient conversion keeps the digits of any text ("12a" is 12,
// "1.5" is 15).
bool SoSinalEDigitos(std::string_view texto) {
  if (!texto.empty() && (texto.front() == '-' || texto.front() == '+')) texto.remove_prefix(1);
  return !texto.empty() && std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

rtl::Variant TNFSeRClass::ConteudoDoCampo(TNode AGrupo, std::string_view ANome, TNode ACampo, TOrvoTipoCampo ATipo) {
  using Campos = dfe::TCamposEstritos<EOrvoNFSeCampoInvalido>;
  // What the lenient conversion reads is the value; the checks only refuse the texts it read as
  // a default.
  if (dfe::eh_tipo_data_hora(ATipo))
    return Campos::DataHora(AGrupo, ANome, ACampo, [&] { return dfe::ConteudoTipadoDoNo(ACampo, ATipo); });
  rtl::Variant valor = dfe::ConteudoTipadoDoNo(ACampo, ATipo);
  if (dfe::casas_decimais(ATipo) > 0) {
    Campos::Decimal(AGrupo, ANome, ACampo, rtl::VarToDouble(valor));
  } else if (ATipo == TOrvoTipoCampo::tcInt) {
    Campos::Inteiro(AGrupo, ANome, ACampo);
  } else if (ATipo == TOrvoTipoCampo::tcInt64 && ACampo) {
    const std::string texto = rtl::Trim(ACampo->Content());
    bool ok = texto.empty();
    if (!ok && SoSinalEDigitos(texto)) dfe::inteiro_dos_digitos(texto, true, ok);
    if (!ok) Campos::Invalido(AGrupo, ANome, ACampo);
  }
  return valor;
}

std::string TNFSeRClass::Fuso(TNode ANode, std::string_view ANome) {
  const std::string texto = Texto(ANode, ANome);
  return foundation::TemFusoHorario(texto) ? foundation::FusoHorarioDoTexto(texto) : std::string();
}

std::string TNFSeRClass::TextoComQuebras(TNode ANode, std::string_view ANome) {
  return foundation::SubstituirTextoRapido(Texto(ANode, ANome), FQuebradeLinha, "\r\n");
}

std::string TNFSeRClass::TextoSemAmp(TNode ANode, std::string_view ANome) {
  return foundation::SubstituirTextoRapido(Texto(ANode, ANome), "&amp;", "&");
}

}  // namespace orvo::nfse
