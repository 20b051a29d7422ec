// Every request an ABRASF 2.0x city of the local homologation service takes, beyond the send: for
// each provider-version of the registry, a note sent to the row's city through the component, then
// queried by its RPS and by the range of its number, as a service provided (by the issuer) and taken
// (by the taker), substituted by a new RPS and substituted again (refused), the first note then
// answered as substituted, the substituting note cancelled, and cancelled again. The city checks
// each request against the provider's published schema (or the ABRASF model it follows) and its
// signatures, and refuses what the real city would; every request must pass, and every answer be
// read as the city gave it (the note's number and verification code, the second cancellation
// refused with the city's code). Each row is given what its city knows of the issuer or asks of the
// note beyond the table (DadosDasCidades), as the note's round trip gives it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/provider/nfse_provider_base.h"
#include "nfse/providers/cidade_abrasf1_generica_test_support.h"
#include "nfse/providers/cidades_abrasf2_linhas_test_support.h"
#include "nfse/providers/nfse_dados_das_cidades_test_support.h"
#include "nfse/providers/nfse_envios_pendentes_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace pedidos {

// The rows whose requests the city cannot take yet, each with the true reason, besides the sends
// every such table leaves pending (EnviosPendentesNasCidades): they are tried all the same and what
// happened is printed beside the reason. Where an ABRASF model stands in for a provider schema the
// shared data lacks, the provider's layout is kept and the row stays pending.
const std::map<std::string, std::string>& PedidosPendentes() {
  static const std::map<std::string, std::string> pendentes = {
      // The send stops them before any other request.
      {"SigCorp 2.04",
       "the send breaks the ABRASF 2.04 model, which stands in for the SigCorp 2.04 schema the shared data lacks "
       "(PisRetido out of place)"},
      {"Etherium 2.04",
       "the send breaks the ABRASF 2.04 model, which stands in for the Etherium schema the shared data lacks (cNBS "
       "written for the note's NBS-less service)"},
      {"Futurize 2.02",
       "the send writes Futurize's own service group, as its layout asks, which the ABRASF 2.02 model refuses (no "
       "Futurize schema in the shared data)"},
      // Beyond the send.
      {"GovDigital 2.01",
       "the reason of the cancellation (and of the substitution's) goes as XMotivo, as GovDigital's layout asks, "
       "which the ABRASF 2.01 model refuses; the model stands in for the GovDigital 2.01 schema the shared data "
       "lacks"},
      {"Sudoeste 2.02",
       "the cancellation (and the substitution's) carries MotivoCancelamento (the layout sets CancPreencherMotivo: "
       "the reason is required), which the ABRASF 2.02 model refuses; the model stands in for the Sudoeste schema "
       "the shared data lacks"},
      {"Infisc 2.03",
       "its cancellation (and the substitution's), given the NFS-e's series it asks (X112), writes it as Serie in "
       "IdentificacaoNfse, which the ABRASF 2.03 model refuses; the model stands in for the Infisc 2.03 schema the "
       "shared data lacks"},
      // ABRASF 1.00 rows.
      {"geNFe 1.00",
       "geNFe signs its batch-situation query, as its layout is described, and the ABRASF 1.00 schema the city checks "
       "(standing in for the geNFe schema the shared data lacks) has no Signature there"},
  };
  return pendentes;
}

// The messages of a response as "code text" lines.
std::string MensagensDoPasso(const std::string& APasso, const TNFSeWebserviceResponse& AResposta) {
  std::string r;
  for (const auto& [codigo, texto] : ErrosDaResposta(AResposta)) r += APasso + ": " + codigo + " " + texto + "\n";
  return r;
}

// What a row's city is for its requests: the operations it offers (the table's keys), the query
// of NFS-e by number it takes ("ConsultarNFSePorFaixa", or ABRASF 1.00's "ConsultarNFSe"), its
// municipality, the code it refuses a cancelled note's cancellation with, and the number and
// verification code of the note it issued (known once it did).
struct CidadeDosPedidos {
  std::string nome;  // the row's "<provider> <version>"
  std::vector<std::string> operacoes;
  std::string consultaPorNumero;
  int codigoIBGE = 0;
  std::string jaCancelada;
  // The number and verification code of the city's first note (0) and of the next (1).
  std::function<std::pair<std::string, std::string>(int)> emitida;
};

// The requests one after the other on the component set up for the city: a send of the note, the
// batch query where the send gives a receipt alone, the query by RPS, by number, of the services
// provided and taken, the substitution and a second one (refused with the city's code first), the
// cancellation and a second one (refused with the city's code first); each only where the city
// offers it. Empty when the city took each and its answers were read as it gave them, else
// what went wrong (the first step that failed and the city's findings).
std::string PedidosNaCidade(TOrvoNFSeX& nfse, PrefeituraDeTeste& prefeitura, const CidadeDosPedidos& ACidade) {
  const TNFSe enviada = nfse.NotasFiscais().Items(0)->NFSe();
  const auto oferece = [&](const std::string& chave) { return OfereceOperacao(ACidade.operacoes, chave); };
  // What the city found wrong in the requests so far, after the step's own messages.
  const auto falhou = [&](const std::string& APasso, const TNFSeWebserviceResponse& AResposta) {
    std::string f = MensagensDoPasso(APasso, AResposta);
    for (const std::string& achado : prefeitura.Findings()) f += APasso + ": city: " + achado + "\n";
    return f;
  };

  const TIdentificacaoRps rps = nfse.NotasFiscais().Items(0)->NFSe().IdentificacaoRps;
  if (std::string f = PedirTokenSeHouver(nfse); !f.empty()) return f;
  nfse.Emitir("1", ModoDeEnvioDaCidade(ACidade.operacoes), false);
  if (std::string f = falhou("send", nfse.WebService().Emite()); !f.empty()) return f;
  const TNFSeEmiteResponse& envio = nfse.WebService().Emite();
  if (oferece("ConsultarLote") && !envio.Protocolo.empty() &&
      (nfse.NotasFiscais().Count() == 0 || nfse.NotasFiscais().Items(0)->XmlNfse().empty())) {
    nfse.ConsultarLoteRps(envio.Protocolo);
    if (std::string f = falhou("batch query", nfse.WebService().ConsultaLoteRps()); !f.empty()) return f;
  }

  const auto [numero, codigo] = ACidade.emitida(0);
  if (numero.empty()) return "send: the city issued no note";
  const std::string esperada = numero + " " + codigo;
  const auto lida = [&]() -> std::string {
    if (nfse.NotasFiscais().Count() == 0) return "(no note)";
    const TNFSe& n = nfse.NotasFiscais().Items(0)->NFSe();
    // The number as a number: a layout may write it with its leading zeros (Publica's 15 digits).
    const std::size_t algarismo = n.Numero.find_first_not_of('0');
    const std::string semZeros = algarismo == std::string::npos ? n.Numero : n.Numero.substr(algarismo);
    return semZeros + " " + (codigo.empty() ? "" : n.CodigoVerificacao);
  };
  const rtl::TDateTime diaDaEmissao = rtl::EncodeDate(2026, 12, 14);
  if (oferece("ConsultarNFSeServicoPrestado")) {
    nfse.NotasFiscais().Clear();
    nfse.ConsultarNFSeServicoPrestadoPorPeriodo(diaDaEmissao, diaDaEmissao);
    if (std::string f = falhou("services provided", nfse.WebService().ConsultaNFSe()); !f.empty()) return f;
    if (lida() != esperada) return "services provided: read " + lida() + " where the city gave " + esperada;
  }
  if (oferece("ConsultarNFSeServicoTomado")) {
    // Asked by the note's taker, of the services the shop provided.
    auto& emitente = nfse.Configuracoes().Geral().Emitente;
    const std::string cnpj = emitente.CNPJ, im = emitente.InscMun;
    const auto& tomador = enviada.Tomador.IdentificacaoTomador;
    emitente.CNPJ = tomador.CpfCnpj;
    emitente.InscMun = tomador.InscricaoMunicipal;
    nfse.NotasFiscais().Clear();
    nfse.ConsultarNFSeServicoTomadoPorPrestador(enviada.Prestador.IdentificacaoPrestador.CpfCnpj,
                                                enviada.Prestador.IdentificacaoPrestador.InscricaoMunicipal, 1,
                                                diaDaEmissao, diaDaEmissao);
    emitente.CNPJ = cnpj;
    emitente.InscMun = im;
    if (std::string f = falhou("services taken", nfse.WebService().ConsultaNFSe()); !f.empty()) return f;
    if (lida() != esperada) return "services taken: read " + lida() + " where the city gave " + esperada;
  }
  // The cancellation of the note of that number and verification code (ANota as the city answered
  // it), with what the row's city asks besides.
  const auto pedidoDeCancelamento = [&](const std::string& ANumero, const std::string& AVerificacao,
                                        const char* ACodigo, const char* AMotivo, const TNFSe& ANota) {
    TInfCancelamento inf;
    inf.NumeroNFSe = ANumero;
    inf.CodCancelamento = ACodigo;
    inf.MotCancelamento = AMotivo;
    inf.CodMunicipio = ACidade.codigoIBGE;
    inf.CodVerificacao = AVerificacao;
    AjustarCancelamentoParaACidade(inf, ANota, ACidade.nome);
    return inf;
  };
  // The note the cancellation asks for: the substituting one where the city substituted the first.
  std::string numeroCancelado = numero, codigoCancelado = codigo;
  if (oferece("SubstituirNFSe")) {
    const auto substituir = [&] {
      nfse.NotasFiscais().Clear();
      TNFSe& n = nfse.NotasFiscais().New()->NFSe();
      n = enviada;
      n.IdentificacaoRps.Numero = std::to_string(std::stol(rps.Numero) + 1);
      TInfCancelamento inf = pedidoDeCancelamento(numero, codigo, "4", "Substituida por erro no valor", enviada);
      nfse.SubstituirNFSe(inf);
      return &nfse.WebService().SubstituiNFSe();
    };
    const TNFSeSubstituiNFSeResponse& r = *substituir();
    if (std::string f = falhou("substitution", r); !f.empty()) return f;
    const auto [dada, codigoDado] = ACidade.emitida(1);
    if (r.NumNotaSubstituida != numero || r.NumNotaSubstituidora != dada)
      return "substitution: read " + r.NumNotaSubstituida + " substituted by " + r.NumNotaSubstituidora +
             " where the city substituted " + numero + " by " + (dada.empty() ? "none" : dada);
    // A substituted note is not substituted again.
    const TNFSeSubstituiNFSeResponse& segunda = *substituir();
    if (const std::string c = ErrosDaResposta(segunda).empty() ? "" : ErrosDaResposta(segunda).front().first;
        c != ACidade.jaCancelada)
      return "second substitution: " + (c.empty() ? std::string("taken") : MensagensDoPasso("refused", segunda)) +
             " where the city refuses it with " + ACidade.jaCancelada;
    for (const std::string& achado : prefeitura.Findings()) return "second substitution: city: " + achado;
    // The queries answer the first note as substituted.
    if (oferece("ConsultarNFSeServicoPrestado")) {
      nfse.NotasFiscais().Clear();
      nfse.ConsultarNFSeServicoPrestadoPorNumero(numero);
      const TNFSeConsultaNFSeResponse& c = nfse.WebService().ConsultaNFSe();
      if (std::string f = falhou("services provided after the substitution", c); !f.empty()) return f;
      if (c.NumNotaSubstituidora != dada)
        return "services provided after the substitution: read the note substituted by \"" +
               c.NumNotaSubstituidora + "\" where the city substituted it by " + dada;
    }
    numeroCancelado = dada;
    codigoCancelado = codigoDado;
  }

  if (oferece("ConsultarNFSeRps")) {
    nfse.NotasFiscais().Clear();
    nfse.ConsultarNFSePorRps(rps.Numero, rps.Serie, "1");
    if (std::string f = falhou("query by RPS", nfse.WebService().ConsultaNFSeporRps()); !f.empty()) return f;
    if (lida() != esperada) return "query by RPS: read " + lida() + " where the city gave " + esperada;
  }
  if (oferece(ACidade.consultaPorNumero)) {
    nfse.NotasFiscais().Clear();
    if (ACidade.consultaPorNumero == "ConsultarNFSePorFaixa") nfse.ConsultarNFSePorFaixa(numero, numero);
    else nfse.ConsultarNFSePorNumero(numero);
    if (std::string f = falhou("query by number", nfse.WebService().ConsultaNFSe()); !f.empty()) return f;
    if (lida() != esperada) return "query by number: read " + lida() + " where the city gave " + esperada;
  }
  if (oferece("CancelarNFSe")) {
    // Both cancellations name the same note: the one the city answered, else the one sent (a
    // first cancellation may leave the component's list empty).
    TNFSe cancelada;
    cancelada = nfse.NotasFiscais().Count() > 0 ? nfse.NotasFiscais().Items(0)->NFSe() : enviada;
    const auto cancelar = [&] {
      TInfCancelamento inf =
          pedidoDeCancelamento(numeroCancelado, codigoCancelado, "2", "Emitida em duplicidade", cancelada);
      nfse.CancelarNFSe(inf);
      return &nfse.WebService().CancelaNFSe();
    };
    if (std::string f = falhou("cancellation", *cancelar()); !f.empty()) return f;
    const TNFSeCancelaNFSeResponse& segunda = *cancelar();
    std::vector<std::string> codigos;
    for (const auto& [c, texto] : ErrosDaResposta(segunda)) codigos.push_back(c);
    if (codigos.empty() || codigos.front() != ACidade.jaCancelada)
      return "second cancellation: " +
             (codigos.empty() ? std::string("taken") : MensagensDoPasso("refused", segunda)) +
             " where the city refuses it with " + ACidade.jaCancelada;
    for (const std::string& achado : prefeitura.Findings()) return "second cancellation: city: " + achado;
  }
  return {};
}

std::string NomeAbrasf2(const LinhaCidadeAbrasf2& l) { return std::string(l.provedor) + " " + l.versao; }
std::string NomeAbrasf1(const LinhaCidadeAbrasf1& l) {
  return l.perfil.provedor + " " + VersaoNFSeParaStr(l.versao);
}

// An ABRASF 2.0x row's requests: its city numbers its notes from 1, its verification codes its
// code and the number.
std::string PedidosDaLinha(const LinhaCidadeAbrasf2& ALinha, const fs::path& APasta) {
  ComponenteNaCidadeAbrasf2 c(ALinha, APasta);
  DarAoComponenteOsDadosDaCidade(c.nfse, NomeAbrasf2(ALinha));
  TNFSe& n = c.nfse.NotasFiscais().New()->NFSe();
  PreencherNotaAbrasf2(n);
  n.RpsSubstituido = TIdentificacaoRps{};
  n.Servico.CodigoNBS.clear();  // a field of the 2.04 layout alone
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  AjustarNotaParaACidade(n, NomeAbrasf2(ALinha));
  const CidadeDosPedidos cidade{NomeAbrasf2(ALinha), ALinha.operacoes, "ConsultarNFSePorFaixa",
                                std::stoi(ALinha.codigoIBGE), ALinha.nfseJaCancelada, [&](int i) {
                                  const std::string n = std::to_string(i + 1);
                                  if (!ALinha.nfse)
                                    return std::pair<std::string, std::string>{n, std::string(ALinha.codigo) + n};
                                  // A national-standard NFS-e: its code is its key, as the city
                                  // composed and kept it.
                                  std::smatch id;
                                  const std::string nota = orvo::testing::ReadFileBytes(
                                      APasta / "registros" / ("nfse-" + n + ".xml"));
                                  std::regex_search(nota, id, std::regex("<infNFSe Id=\"NFS([0-9]+)\""));
                                  return std::pair<std::string, std::string>{n, id.str(1)};
                                }};
  return PedidosNaCidade(c.nfse, c.cidade.Prefeitura(), cidade);
}

// The failure's first line, with the schema's first complaint where the city gave one.
std::string Resumo(const std::string& AFalha) {
  std::string r = AFalha.substr(0, AFalha.find('\n'));
  if (const size_t erro = AFalha.find("validity error : "); erro != std::string::npos)
    r += " — " + AFalha.substr(erro + 17, AFalha.find('\n', erro) - erro - 17);
  return r;
}

// One family's rows judged: a pending row prints what happened beside its reason, any other fails
// the test unless its city took every request.
template <class TLinha>
void JulgarLinhas(const std::vector<TLinha>& ALinhas, std::string (*ANome)(const TLinha&),
                  std::string (*APedidos)(const TLinha&, const fs::path&)) {
  int inteiras = 0;
  for (const TLinha& l : ALinhas) {
    const std::string nome = ANome(l);
    orvo::testing::TempDir pasta;
    const std::string falha = APedidos(l, pasta.path());
    if (const std::string* pendente = MotivoDaLinhaPendente(PedidosPendentes(), nome)) {
      std::cout << "[ pending  ] " << nome << ": " << *pendente << "\n             "
                << (falha.empty() ? std::string("(it came through this time)") : Resumo(falha)) << "\n";
      continue;
    }
    if (!falha.empty()) ADD_FAILURE() << nome << ":\n" << falha;
    else ++inteiras;
  }
  std::cout << "[ pedidos ] " << inteiras << " provider-versions took every request\n";
}

// An ABRASF 1.00 row's requests, its city in Franca/SP: the note's number the one it issued, its
// query by number ConsultarNfse.
// A shop's component on an ABRASF 1.00 row's city (its files under APasta), the note to send in its
// list.
void PrepararNaCidadeAbrasf1(TOrvoNFSeX& nfse, CidadeAbrasf1Generica& cidade, const LinhaCidadeAbrasf1& ALinha,
                             const fs::path& APasta) {
  fs::create_directories(APasta);
  const fs::path tabela = APasta / "municipios.ini";
  std::ofstream(tabela, std::ios::binary) << cidade.TabelaDeMunicipios();
  PrepararComponenteNaCidade(nfse, APasta, tabela, 3516200, ValorDoFormulario(ALinha, "[ide]UsuarioWeb"),
                             ValorDoFormulario(ALinha, "[ide]SenhaWeb"));
  DarAoComponenteOsDadosDaCidade(nfse, NomeAbrasf1(ALinha));
  TNFSe& n = nfse.NotasFiscais().New()->NFSe();
  PreencherNotaAbrasf2(n);
  n.RpsSubstituido = TIdentificacaoRps{};
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Servico.CodigoNBS.clear();  // a field of the ABRASF 2.04 layout alone
  n.Servico.Valores.ValorLiquidoNfse = 1000;
  AjustarNotaParaACidade(n, NomeAbrasf1(ALinha));
}

std::string PedidosDaLinhaAbrasf1(const LinhaCidadeAbrasf1& ALinha, const fs::path& APasta) {
  CidadeAbrasf1Generica cidade(ALinha, "3516200", "Franca/SP", APasta / "registros");
  TOrvoNFSeX nfse;
  PrepararNaCidadeAbrasf1(nfse, cidade, ALinha, APasta / "componente");
  std::vector<std::string> operacoes;
  for (const OperacaoAbrasf1& o : kOperacoesAbrasf1)
    if (!ALinha.perfil.operacao(o.chave).caminho.empty()) operacoes.push_back(o.chave);
  if (ALinha.perfil.envioUnitario) operacoes.push_back("GerarNFSe");
  const CidadeDosPedidos c{NomeAbrasf1(ALinha), operacoes, "ConsultarNFSe", 3516200, abrasf1_cidade::kNfseJaCancelada,
                           [&](int i) {
                             const auto notas = cidade.NotasEmitidas();
                             auto nota = notas.begin();
                             for (int k = 0; k < i && nota != notas.end(); ++k) ++nota;
                             return std::pair<std::string, std::string>{
                                 nota == notas.end() ? "" : cidade.NumeroDaNota(nota->first), ""};
                           }};
  return PedidosNaCidade(nfse, cidade.Prefeitura(), c);
}

TEST(PedidosDaCidadeAbrasf2, EveryRequestOfEveryRowPassesTheCitysSchemaAndIsReadAsItAnswered) {
  JulgarLinhas<LinhaCidadeAbrasf2>(LinhasCidadesAbrasf2(), NomeAbrasf2, PedidosDaLinha);
}

TEST(PedidosDaCidadeAbrasf1, EveryRequestOfEveryRowPassesTheCitysSchemaAndIsReadAsItAnswered) {
  JulgarLinhas<LinhaCidadeAbrasf1>(LinhasCidadeAbrasf1(), NomeAbrasf1, PedidosDaLinhaAbrasf1);
}

// Publica's city numbers its notes as Publica does, the year of issue then the number in the year
// (eleven digits), and keeps them so across a restart: the restarted city cancels the note Publica's
// cancellation names by the year of the issue date and the number, and refuses the same number in
// another year.
TEST(RegistrosDaCidadeAbrasf1, PublicasNotesKeepTheirYearAndNumberAcrossRestarts) {
  const LinhaCidadeAbrasf1* linha = LinhaCidadeAbrasf1Do(TnfseProvedor::proPublica, TVersaoNFSe::ve100);
  ASSERT_TRUE(linha);
  orvo::testing::TempDir pasta;
  std::string numero;
  {
    CidadeAbrasf1Generica cidade(*linha, "3516200", "Franca/SP", pasta.path() / "registros");
    TOrvoNFSeX nfse;
    PrepararNaCidadeAbrasf1(nfse, cidade, *linha, pasta.path() / "componente");
    nfse.Emitir("1", TmodoEnvio::meLoteAssincrono, false);
    ASSERT_EQ(ErrosDaResposta(nfse.WebService().Emite()), (std::vector<std::pair<std::string, std::string>>{}));
    numero = cidade.NumeroDaNota(1);
  }
  ASSERT_EQ(numero.size(), 15u) << numero;
  EXPECT_EQ(numero.substr(4), "00000000001");
  EXPECT_GE(numero.substr(0, 4), "2026");
  CidadeAbrasf1Generica reiniciada(*linha, "3516200", "Franca/SP", pasta.path() / "registros");
  EXPECT_EQ(reiniciada.NumeroDaNota(1), numero);
  TOrvoNFSeX nfse;
  PrepararNaCidadeAbrasf1(nfse, reiniciada, *linha, pasta.path() / "componente2");
  const auto cancelar = [&](int AAno) {
    TInfCancelamento inf;
    inf.NumeroNFSe = "1";
    inf.CodCancelamento = "2";
    inf.MotCancelamento = "Emitida em duplicidade";
    inf.CodMunicipio = 3516200;
    inf.DataEmissaoNFSe = rtl::EncodeDate(AAno, 12, 14);
    nfse.CancelarNFSe(inf);
    const auto erros = ErrosDaResposta(nfse.WebService().CancelaNFSe());
    return erros.empty() ? std::string() : erros.front().first;
  };
  const int ano = std::stoi(numero.substr(0, 4));
  EXPECT_EQ(cancelar(ano - 1), abrasf1_cidade::kNfseInexistente);
  EXPECT_FALSE(reiniciada.Cancelada(1));
  EXPECT_EQ(cancelar(ano), "");
  EXPECT_TRUE(reiniciada.Cancelada(1));
  EXPECT_EQ(reiniciada.Prefeitura().Findings(), std::vector<std::string>{});
}

// An ABRASF 2.0x city's substitution kept across restarts: restarted on its records, the city still
// answers the first note as substituted by the second (and the second as substituting it), and
// refuses to substitute or cancel it again; a records line whose state is none of a note's stops it.
TEST(RegistrosDaCidadeAbrasf2, ASubstitutionIsKeptAcrossRestarts) {
  orvo::testing::TempDir pasta;
  const auto rps = [](const std::string& numero) {
    return "<Rps><InfDeclaracaoPrestacaoServico Id=\"r" + numero + "\"><Rps><IdentificacaoRps><Numero>" + numero +
           "</Numero><Serie>A</Serie></IdentificacaoRps></Rps><Prestador><CpfCnpj><Cnpj>11222333000181</Cnpj>"
           "</CpfCnpj></Prestador></InfDeclaracaoPrestacaoServico></Rps>";
  };
  {
    NotasDaCidadeAbrasf2 notas(pasta.path(), "CID");
    std::vector<std::string> numeros;
    ASSERT_EQ(notas.Emitir(rps("41"), numeros), "");
    std::string nova;
    EXPECT_EQ(notas.Substituir("1", "99888777000166", rps("42"), nova, "E78", "E79", "E10").first, "E78");
    EXPECT_EQ(notas.Substituir("1", "11222333000181", rps("41"), nova, "E78", "E79", "E10").first, "E10");
    EXPECT_EQ(notas.Substituir("1", "11222333000181", rps("42"), nova, "E78", "E79", "E10"),
              (std::pair<std::string, std::string>{}));
    EXPECT_EQ(nova, "2");
  }
  NotasDaCidadeAbrasf2 reiniciada(pasta.path(), "CID");
  ASSERT_EQ(reiniciada.Emitidas().size(), 2u);
  const auto& primeira = reiniciada.Emitidas()[0];
  EXPECT_TRUE(primeira.cancelada);
  EXPECT_EQ(primeira.substituidora, "2");
  EXPECT_EQ(reiniciada.Emitidas()[1].substituida, "1");
  EXPECT_NE(reiniciada.CompNfse(primeira).find("<ns4:NfseSubstituidora>2</ns4:NfseSubstituidora>"), std::string::npos);
  EXPECT_NE(reiniciada.CompNfse(reiniciada.Emitidas()[1]).find("<ns4:NfseSubstituida>1</ns4:NfseSubstituida>"),
            std::string::npos);
  std::string nova;
  EXPECT_EQ(reiniciada.Substituir("1", "11222333000181", rps("43"), nova, "E78", "E79", "E10").first, "E79");
  EXPECT_EQ(reiniciada.Cancelar("1", "11222333000181", "E78", "E79").first, "E79");

  for (const char* estado : {"2", "1>", "0>2", "1<x", "", "1>2>"}) {
    SCOPED_TRACE(estado);
    orvo::testing::TempDir outra;
    orvo::testing::WriteFileBytes(outra.path() / "emitidas.txt",
                                  std::string("1\t11222333000181\t41\tA\t") + estado + "\t" + rps("41") + "\n");
    EXPECT_NE(orvo::testing::ExceptionMessage([&] { NotasDaCidadeAbrasf2 n(outra.path(), "CID"); })
                  .find((outra.path() / "emitidas.txt").string()),
              std::string::npos);
  }
}

}  // namespace pedidos
}  // namespace
}  // namespace orvo::nfse::teste
