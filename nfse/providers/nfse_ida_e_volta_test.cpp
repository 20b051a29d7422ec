// A note's text there and back through every ABRASF 2.0x, ABRASF 1.00 and own-API city of the
// local homologation service: the taker, the description, the address and the further information
// carry "&", "<", ">", quotes, accents and a line break, the description is 2,000 characters long;
// the note is written by the provider, sent to the row's city (which keeps the declaration as it
// came and returns it inside the NFS-e), and the returned NFS-e read back. What comes back equals
// what went out, but where the row's provider has a rule of its own, named in the table below.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/util_strings.h"
#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_base.h"
#include "nfse/providers/cidade_abrasf1_generica_test_support.h"
#include "nfse/providers/cidades_abrasf2_linhas_test_support.h"
#include "nfse/providers/cidades_api_propria_linhas_test_support.h"
#include "nfse/providers/nfse_dados_das_cidades_test_support.h"
#include "nfse/providers/nfse_envios_pendentes_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {

// The texts of the note that go out and must come back.
struct TextosDaNota {
  std::string tomador, discriminacao, endereco, complemento, bairro, outras;
};

bool operator==(const TextosDaNota& a, const TextosDaNota& b) {
  return a.tomador == b.tomador && a.discriminacao == b.discriminacao && a.endereco == b.endereco &&
         a.complemento == b.complemento && a.bairro == b.bairro && a.outras == b.outras;
}

std::ostream& operator<<(std::ostream& o, const TextosDaNota& t) {
  return o << "{tomador: " << t.tomador << "\n discriminacao(" << t.discriminacao.size()
           << "): " << t.discriminacao.substr(0, 160) << "\n endereco: " << t.endereco << "\n complemento: " << t.complemento
           << "\n bairro: " << t.bairro << "\n outras: " << t.outras << "}";
}

// A description of exactly 2,000 characters (UTF-8 letters counted once each) that starts with
// every markup character, accents and a line break.
std::string Discriminacao2000() {
  std::string d = "Serviço A & B <manutenção> \"urgente\" d'água\r\nSegunda linha: ação > 5 & < 7 &amp &lt ";
  size_t caracteres = 0;
  for (unsigned char c : d) caracteres += (c & 0xC0) != 0x80;
  const std::string_view enchimento = "Consultoria técnica ";
  while (caracteres < 2000) {
    d += enchimento[caracteres % enchimento.size()];
    ++caracteres;
  }
  return d;
}

TextosDaNota TextosQueVao() {
  return {"Irmãos D'Ávila & Cia <Filial> \"Sul\"",
          Discriminacao2000(),
          "Rua São João & Maria <Bloco> \"A\"",
          "Sala 'B' & <C>",
          "Jardim Açores",
          "Obs: preço > custo & \"à vista\"\r\nSegunda linha 'ok' &amp"};
}

TextosDaNota TextosDe(const TNFSe& n) {
  return {n.Tomador.RazaoSocial,          n.Servico.Discriminacao,       n.Tomador.Endereco.Endereco,
          n.Tomador.Endereco.Complemento, n.Tomador.Endereco.Bairro,     n.OutrasInformacoes};
}

using Mensagens = std::vector<std::pair<std::string, std::string>>;

Mensagens ErrosDe(const TNFSeWebserviceResponse& r) {
  Mensagens e;
  for (const TNFSeEventoCollectionItem* i : r.Erros) e.emplace_back(i->Codigo, i->Descricao);
  return e;
}

// The rows whose provider writes a text otherwise than it came, each with its documented rule: the
// texts the row must give back instead of the ones that went.
using Regra = TextosDaNota (*)(TextosDaNota);
const std::map<std::string, Regra>& RegrasDosProvedores() {
  static const std::map<std::string, Regra> regras = {
      // Isaneto's reply clean-up makes every accented letter plain (its RemoverAcentuacao step).
      {"Isaneto 2.03",
       [](TextosDaNota t) {
         for (std::string* s : {&t.tomador, &t.discriminacao, &t.endereco, &t.complemento, &t.bairro, &t.outras})
           *s = foundation::RemoverAcentuacao(*s);
         return t;
       }},
  };
  return regras;
}

// The rows that do not come through yet, each with the reason (none of them the escaping), besides
// the sends every such table leaves pending (EnviosPendentesNasCidades): they are tried all the
// same and what happened is printed beside the reason.
const std::map<std::string, std::string>& LinhasPendentes() {
  static const std::map<std::string, std::string> pendentes = {
      {"SigCorp 2.04",
       "the request breaks the ABRASF 2.04 model, which stands in for the SigCorp 2.04 schema the shared data lacks "
       "(PisRetido out of place)"},
      {"Etherium 2.04",
       "the request breaks the ABRASF 2.04 model, which stands in for the Etherium schema the shared data lacks (cNBS "
       "written for the note's NBS-less service)"},
      {"DataSmart 2.02",
       "the request carries OutrasInformacoes, which the ABRASF 2.02 model the city checks (standing in for the "
       "DataSmart schema the shared data lacks) refuses"},
      {"Futurize 2.02",
       "the request breaks the ABRASF 2.02 schema the city checks: its writer writes Futurize's own service group (the "
       "item code as cTribNac beside cNBS, no ItemListaServico), as its layout asks, and the shared data holds no "
       "Futurize schema"},
      // ABRASF 1.00 rows.
      {"geNFe 1.00",
       "geNFe signs its batch-situation query, as its layout is described, and the ABRASF 1.00 schema the city checks "
       "(standing in for the geNFe schema the shared data lacks) has no Signature there"},
      // Own-API rows.
      {"Betha 1.00 API",
       "its send answers a receipt alone and its only query, the status of that receipt, names the note's number and "
       "key but gives no NFS-e document back"},
      {"ISSNet 1.00 API",
       "this journey sends in the automatic mode, the single note (GerarNfse), and ISSNet's city serves the "
       "synchronous batch only (the program test sends that)"},
      {"SilTecnologia 1.00 API",
       "its emission answers the note's number and key without the NFS-e document, and its city serves no query by "
       "RPS to give the document back"},
      {"ISSDigital 1.00 API",
       "its service gives no NFS-e document back: the send answers the note's number and key, and its only queries "
       "(the DPS's status and the DPS) answer the situation alone"},
  };
  return pendentes;
}

// A row's city as the note's journey needs it: its part of the municipality table written to
// `tabela`, the municipality, the send it takes, the web-service login it knows, what it found
// wrong in the requests.
struct CidadeDaViagem {
  std::string nome;  // "<provider> <version>"
  fs::path tabela;
  int codigoIBGE = 0;
  TmodoEnvio modo = TmodoEnvio::meLoteAssincrono;
  std::string usuarioWeb, senhaWeb;
  PrefeituraDeTeste* prefeitura = nullptr;  // none: the city refuses by its answers alone
  // What the family's example note leaves out of the layout's full note (none: the full note).
  std::function<void(TNFSe&)> ajustarNota = {};
  // The issuer's keys the city gave it (empty: any the stand-ins take).
  std::string chaveAcesso = {}, chaveAutoriz = {};
  // The component set up for the city, saving under the folder given (none: a shop of the
  // municipality on the table, signing with the test company's certificate).
  std::function<void(TOrvoNFSeX&, const fs::path&)> prepararComponente = {};
  // The family's full note (none: the ABRASF note).
  void (*preencherNota)(TNFSe&) = nullptr;
  // The component's settings as the city knows the issuer, beyond the table's (none: the table's).
  std::function<void(TOrvoNFSeX&)> ajustarComponente = {};
};

// The row's journey completed with what its city knows of the issuer or asks of the note.
CidadeDaViagem ComDadosDaCidade(CidadeDaViagem AViagem) {
  const DaCidade* d = DadosDaCidade(AViagem.nome);
  if (!d) return AViagem;
  if (!d->chaveAcesso.empty()) AViagem.chaveAcesso = d->chaveAcesso;
  if (!d->chaveAutoriz.empty()) AViagem.chaveAutoriz = d->chaveAutoriz;
  if (d->componente) AViagem.ajustarComponente = d->componente;
  if (d->nota)
    AViagem.ajustarNota = [antes = AViagem.ajustarNota, depois = d->nota](TNFSe& n) {
      if (antes) antes(n);
      depois(n);
    };
  return AViagem;
}

// The ABRASF note of the table: the layout's full note without a replaced RPS or the 2.04 layout's
// NBS code, the issuer's CNPJ in digits.
void NotaAbrasf(TNFSe& n) {
  PreencherNotaAbrasf2(n);
  n.RpsSubstituido = TIdentificacaoRps{};
  n.Servico.CodigoNBS.clear();  // a field of the 2.04 layout alone
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
}

// The note sent to the city and read back: empty when the city took it and the texts came back as
// the row's rule says, else what differed.
std::string IdaEVolta(const CidadeDaViagem& ACidade, const fs::path& APasta) {
  const auto preparar = [&](TOrvoNFSeX& AComponente) {
    if (ACidade.prepararComponente) ACidade.prepararComponente(AComponente, APasta / "componente");
    else
      PrepararComponenteMunicipal(AComponente, APasta / "componente", ACidade.tabela, ACidade.codigoIBGE, "123456",
                                  dfe::TOrvoTipoAmbiente::taHomologacao);
    if (ACidade.ajustarComponente) ACidade.ajustarComponente(AComponente);
  };
  TOrvoNFSeX nfse;
  preparar(nfse);
  // The accents go as they are (the settings' choice; the schemas take UTF-8 text).
  nfse.Configuracoes().Geral().RetirarAcentos = false;
  // The city checks every request against the provider's published schema: the component's own
  // check (which wants the program folder's schema tree) is left to it.
  if (auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(nfse.Provider().get())) provedor->ConfigSchemas().Validar = false;
  nfse.Configuracoes().Geral().Emitente.WSUser = ACidade.usuarioWeb;
  nfse.Configuracoes().Geral().Emitente.WSSenha = ACidade.senhaWeb;
  // The keys some providers ask of the issuer before sending (the stand-ins take any).
  nfse.Configuracoes().Geral().Emitente.WSChaveAcesso =
      ACidade.chaveAcesso.empty() ? "chave-de-acesso" : ACidade.chaveAcesso;
  nfse.Configuracoes().Geral().Emitente.WSChaveAutoriz =
      ACidade.chaveAutoriz.empty() ? "chave-de-autorizacao" : ACidade.chaveAutoriz;

  const TextosDaNota vao = TextosQueVao();
  TNFSe& n = nfse.NotasFiscais().New()->NFSe();
  (ACidade.preencherNota ? ACidade.preencherNota : NotaAbrasf)(n);
  n.Tomador.RazaoSocial = vao.tomador;
  n.Servico.Discriminacao = vao.discriminacao;
  n.Tomador.Endereco.Endereco = vao.endereco;
  n.Tomador.Endereco.Complemento = vao.complemento;
  n.Tomador.Endereco.Bairro = vao.bairro;
  n.OutrasInformacoes = vao.outras;
  if (ACidade.ajustarNota) ACidade.ajustarNota(n);

  std::string falhas = PedirTokenSeHouver(nfse);
  if (!falhas.empty()) return falhas;
  nfse.Emitir("1", ACidade.modo, false);
  const Mensagens erros = ErrosDe(nfse.WebService().Emite());
  for (const auto& [codigo, texto] : erros) falhas += "send: " + codigo + " " + texto + "\n";
  if (ACidade.prefeitura)
    for (const std::string& f : ACidade.prefeitura->Findings()) falhas += "city: " + f + "\n";
  if (!falhas.empty()) return falhas;
  const std::string protocolo = nfse.WebService().Emite().Protocolo;
  const bool semNfse = nfse.NotasFiscais().Count() == 0 || nfse.NotasFiscais().Items(0)->XmlNfse().empty();
  if (ACidade.modo == TmodoEnvio::meLoteAssincrono || (semNfse && !protocolo.empty())) {
    // A send that gives back a receipt alone: its batch queried by the protocol, then the NFS-e by
    // the RPS, as a shop does.
    const TIdentificacaoRps rps = n.IdentificacaoRps;
    const auto& servicos = nfse.Provider()->ConfigGeral().ServicosDisponibilizados;
    if (!servicos.ConsultarLote && !servicos.ConsultarRps)
      return "the send gave back a receipt alone, and the provider offers no query that gives the NFS-e back";
    if (ACidade.modo != TmodoEnvio::meLoteAssincrono && servicos.ConsultarLote) {
      nfse.ConsultarLoteRps(protocolo);
      for (const auto& [codigo, texto] : ErrosDe(nfse.WebService().ConsultaLoteRps()))
        falhas += "batch query: " + codigo + " " + texto + "\n";
      if (!falhas.empty()) return falhas;
    }
    nfse.NotasFiscais().Clear();
    nfse.ConsultarNFSePorRps(rps.Numero, rps.Serie, "1");
    for (const auto& [codigo, texto] : ErrosDe(nfse.WebService().ConsultaNFSeporRps()))
      falhas += "query: " + codigo + " " + texto + "\n";
    if (!falhas.empty()) return falhas;
  }
  if (nfse.NotasFiscais().Count() == 0) return "no note came back";
  const std::string xml = nfse.NotasFiscais().Items(0)->XmlNfse();
  if (xml.empty()) return "the NFS-e came back empty";

  // Read back from the NFS-e as it came, by the provider's reader.
  TOrvoNFSeX leitura;
  preparar(leitura);
  if (!leitura.NotasFiscais().LoadFromString(xml)) return "the NFS-e that came back was not read";
  TextosDaNota esperado = vao;
  // A layout without a field for the further information sends none and gets none back.
  if (nfse.NotasFiscais().Items(0)->XmlRps.find("OutrasInformacoes>") == std::string::npos &&
      xml.find("OutrasInformacoes>") == std::string::npos)
    esperado.outras.clear();
  const auto regra = RegrasDosProvedores().find(ACidade.nome);
  if (regra != RegrasDosProvedores().end()) esperado = regra->second(esperado);
  const TextosDaNota voltou = TextosDe(leitura.NotasFiscais().Items(0)->NFSe());
  if (voltou == esperado) return {};
  std::ostringstream o;
  o << "came back:\n" << voltou << "\nexpected:\n" << esperado;
  return o.str();
}

// One row's journey judged: a pending row prints what happened beside its reason, any other fails
// the test unless its texts came back; true when they did.
bool JulgarLinha(const std::string& ANome, const std::string& AFalha) {
  if (const std::string* pendente = MotivoDaLinhaPendente(LinhasPendentes(), ANome)) {
    std::cout << "[ pending  ] " << ANome << ": " << *pendente << "\n"
              << (AFalha.empty() ? std::string("             (it came through this time)\n")
                                 : "             " + AFalha.substr(0, AFalha.find('\n')) + "\n");
    return false;
  }
  if (AFalha.empty()) return true;
  ADD_FAILURE() << ANome << ":\n" << AFalha;
  return false;
}

TEST(IdaEVoltaDosTextos, EveryAbrasf2CityGivesBackWhatWent) {
  int iguais = 0;
  for (const LinhaCidadeAbrasf2& l : LinhasCidadesAbrasf2()) {
    orvo::testing::TempDir pasta;
    PrefeituraDeTeste prefeitura;
    CidadeAbrasf2Generica cidade(l, prefeitura, pasta.path() / "registros");
    fs::create_directories(pasta.path() / "componente");
    const fs::path tabela = pasta.path() / "componente" / "municipios.ini";
    std::ofstream(tabela, std::ios::binary) << cidade.TextoDaTabela();
    const CidadeDaViagem viagem = ComDadosDaCidade({std::string(l.provedor) + " " + l.versao, tabela,
                                                    std::stoi(l.codigoIBGE), ModoDeEnvioDaCidade(l.operacoes), l.usuarioWeb,
                                                    l.senhaWeb, &prefeitura});
    iguais += JulgarLinha(viagem.nome, IdaEVolta(viagem, pasta.path()));
  }
  std::cout << "[ ida e volta ] " << iguais << " provider-versions gave back what went\n";
}

// The ABRASF 1.00 note: the layout's full note (intermediary, discounts, construction work), the
// net value given, as the members that require it take it.
void NotaDoExemploAbrasf1(TNFSe& n) { n.Servico.Valores.ValorLiquidoNfse = 1000; }

TEST(IdaEVoltaDosTextos, EveryAbrasf1CityGivesBackWhatWent) {
  int iguais = 0;
  for (const LinhaCidadeAbrasf1& l : LinhasCidadeAbrasf1()) {
    orvo::testing::TempDir pasta;
    // Every row's city in one municipality: the component reads only the table the city writes.
    CidadeAbrasf1Generica cidade(l, "3516200", "Franca/SP", pasta.path() / "registros");
    fs::create_directories(pasta.path() / "componente");
    const fs::path tabela = pasta.path() / "componente" / "municipios.ini";
    std::ofstream(tabela, std::ios::binary) << cidade.TabelaDeMunicipios();
    std::vector<std::string> operacoes;
    for (const OperacaoAbrasf1& o : kOperacoesAbrasf1)
      if (!l.perfil.operacao(o.chave).caminho.empty()) operacoes.push_back(o.chave);
    if (l.perfil.envioUnitario) operacoes.push_back("GerarNFSe");
    const CidadeDaViagem viagem = ComDadosDaCidade({l.perfil.provedor + " " + VersaoNFSeParaStr(l.versao),
                                                    tabela,
                                                    3516200,
                                                    ModoDeEnvioDaCidade(operacoes),
                                                    ValorDoFormulario(l, "[ide]UsuarioWeb"),
                                                    ValorDoFormulario(l, "[ide]SenhaWeb"),
                                                    &cidade.Prefeitura(),
                                                    NotaDoExemploAbrasf1});
    iguais += JulgarLinha(viagem.nome, IdaEVolta(viagem, pasta.path()));
  }
  std::cout << "[ ida e volta ] " << iguais << " provider-versions gave back what went\n";
}

TEST(IdaEVoltaDosTextos, EveryOwnApiCityGivesBackWhatWent) {
  int iguais = 0;
  for (const LinhaCidadeApiPropria& l : LinhasCidadesApiPropria()) {
    orvo::testing::TempDir pasta;
    CidadeApiPropria cidade(l, pasta.path() / "registros");
    fs::create_directories(pasta.path() / "componente");
    const fs::path tabela = pasta.path() / "componente" / "municipios.ini";
    std::ofstream(tabela, std::ios::binary) << cidade.TextoDaTabela();
    const int municipio = std::stoi(l.codigoIBGE);
    CidadeDaViagem viagem{l.secao + " " + VersaoNFSeParaStr(l.versao) + " API",
                          tabela,
                          municipio,
                          TmodoEnvio::meAutomatico,
                          l.usuarioWeb,
                          l.senhaWeb};
    viagem.chaveAcesso = l.chaveAcesso;
    viagem.chaveAutoriz = l.chaveAutoriz;
    viagem.prepararComponente = [&](TOrvoNFSeX& AComponente, const fs::path& APasta) {
      PrepararComponenteMunicipal(AComponente, APasta, tabela, municipio, "12345", dfe::TOrvoTipoAmbiente::taHomologacao);
      AComponente.Configuracoes().Geral().Emitente.WSFraseSecr = l.fraseSecr;
    };
    // The national DPS of the cities' examples: the test company's DPS of São Paulo moved to the
    // row's municipality (the issuer, the taker and the place of the service there).
    viagem.preencherNota = PreencherNota;
    viagem.ajustarNota = [&l](TNFSe& n) {
      for (std::string* codigo : {&n.Prestador.Endereco.CodigoMunicipio, &n.Tomador.Endereco.CodigoMunicipio,
                                  &n.Intermediario.Endereco.CodigoMunicipio, &n.Servico.CodigoMunicipio})
        *codigo = l.codigoIBGE;
      n.Prestador.Endereco.xMunicipio = l.nome;
      n.Prestador.Endereco.UF = l.uf;
    };
    iguais += JulgarLinha(viagem.nome, IdaEVolta(viagem, pasta.path()));
  }
  std::cout << "[ ida e volta ] " << iguais << " provider-versions gave back what went\n";
}

}  // namespace
}  // namespace orvo::nfse::teste
