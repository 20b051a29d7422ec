// nfse/providers/cidade_abrasf1_generica_test_support.h — the cities of the local homologation
// service on the ABRASF 1.00 layout, one per provider-version of the family, all built from one
// row each: how the provider offers the layout's six operations (elements, carriers, namespaces,
// what is signed, the schemas of its folder of the shared data, the client-certificate or plain
// TLS port) and what its example RPS changes in the layout's form. What a city does with the
// messages is the layout city's (nfse/providers/nfse_cidade_abrasf1_test_support.h): it refuses
// what the provider's published schema refuses, an unsigned or badly signed message where the
// provider signs, an RPS (issuer, number, series) issued before with the provider's code; it numbers
// the NFS-e rising per city and keeps them in its records folder across restarts.
//
// The municipality of each city, its example's file and records folder are its row of the
// registry of the service's cities (monitor/nfse/cidades_homologacao_nfse_test_support.h).
#pragma once
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "nfse/codes/nfse_conversao.h"
#include "nfse/providers/bhiss/cidade_bhiss_test_support.h"
#include "nfse/providers/dbseller/cidade_dbseller_test_support.h"
#include "nfse/providers/ginfes/nfse_ginfes_cidade_test_support.h"
#include "nfse/providers/isscuritiba/cidade_isscuritiba_test_support.h"
#include "nfse/providers/nfse_cidade_abrasf1_test_support.h"
#include "nfse/providers/nfse_provider_kit.h"
#include "nfse/providers/thema/cidade_thema_test_support.h"

namespace orvo::nfse::teste {

// One provider-version of the family as its city offers the layout's service.
struct LinhaCidadeAbrasf1 {
  TnfseProvedor provedor;
  TVersaoNFSe versao;
  // How the city offers the operations; its municipality is the registry row's.
  PerfilCidadeAbrasf1 perfil;
  // The keys of the example RPS that differ from the layout's example (Ginfes's form), as
  // "[section]key" -> value.
  std::vector<std::pair<std::string, std::string>> formulario;
};

// The value of the row's example form key ("[ide]UsuarioWeb"); empty when the form keeps the
// layout's.
inline std::string ValorDoFormulario(const LinhaCidadeAbrasf1& ALinha, const std::string& AChave) {
  for (const auto& [chave, valor] : ALinha.formulario)
    if (chave == AChave) return valor;
  return {};
}

namespace abrasf1_generica {

// An ABRASF 1.00 operation offered on SOAP 1.1, every message validated against the schema file
// given of the provider's folder: the request element `prefixo:<elemento>` whose prefix is bound to
// the namespace `ns` where the client declares it, the header in `cabecalho` (none: not sent), the
// message in `carregador`, the answer in `resultado` of `prefixo:<elemento>Response`.
inline OperacaoDaCidade OperacaoSoap11(const std::string& caminho, const std::string& prefixo,
                                       const std::string& elemento, orvo::testing::LocalDoNameSpace local,
                                       const std::string& ns, const std::string& cabecalho, Carregador carregador,
                                       const fs::path& esquema, bool assinada, const std::string& resultado) {
  OperacaoDaCidade op;
  op.caminho = caminho;
  op.elemento = prefixo + ":" + elemento;
  op.localNameSpace = local;
  op.nameSpace = ns;
  op.filhoCabecalho = cabecalho;
  op.carregador = std::move(carregador);
  op.esquema = esquema;
  op.assinada = assinada;
  op.elementoResposta = op.elemento + "Response";
  op.declaracaoResposta = "xmlns:" + prefixo + "=\"" + ns + "\"";
  op.elementoResultado = resultado;
  return op;
}

inline const std::string kNsAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";

// The client method of the municipality table's operation key.
inline TMetodo MetodoAbrasf1(const std::string& chave) {
  for (const OperacaoAbrasf1& o : kOperacoesAbrasf1)
    if (chave == o.chave) return o.metodo;
  throw std::logic_error(chave);
}

inline fs::path PastaDoProvedor(const std::string& pasta) {
  return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / pasta;
}

}  // namespace abrasf1_generica

// ABRASF 1.00 cities (group "ABRASF 1.00"): the rows of the members the built-in table gives
// municipalities, in nfse/providers/cidades_abrasf1_linhas_test_support.h (included at the end).
inline std::vector<LinhaCidadeAbrasf1> LinhasCidadesAbrasf1Membros();

// Every provider-version of the family the service has a city of, Ginfes first.
inline const std::vector<LinhaCidadeAbrasf1>& LinhasCidadeAbrasf1() {
  static const std::vector<LinhaCidadeAbrasf1> linhas = [] {
    std::vector<LinhaCidadeAbrasf1> l;
    // Ginfes: "ns1:<Operation>V3" in the homologation host's namespace, header in "arg0" and message
    // in "arg1" escaped, every message but the single RPS signed, its v03 schemas.
    l.push_back({TnfseProvedor::proGinfes, TVersaoNFSe::ve100, ginfes_cidade::PerfilGinfes(), {}});
    {
      // DBSeller: its envelopes (nfse/providers/dbseller/cidade_dbseller_test_support.h), the batch
      // signed, every message valid against DBSeller's schema; the RPS carries the net value.
      PerfilCidadeAbrasf1 p;
      p.provedor = "DBSeller";
      p.prefixoVerificacao = "DBS";
      p.tipos = abrasf1_generica::kNsAbrasf1;
      p.operacao = [](const std::string& chave) {
        return dbseller_cidade::DaCidade(dbseller_cidade::Envelope(abrasf1_generica::MetodoAbrasf1(chave)),
                                         "/DBSeller/1.00/" + chave, chave == "Recepcionar",
                                         abrasf1_generica::PastaDoProvedor("DBSeller") / "nfse.xsd");
      };
      p.nsResposta = [](const std::string&) { return abrasf1_generica::kNsAbrasf1; };
      l.push_back({TnfseProvedor::proDBSeller, TVersaoNFSe::ve100, p, {{"[ser]ValorLiquidoNfse", "1000"}}});
    }
    {
      // Thema: the lower-case elements of its service (a batch of one RPS on its limited send), the
      // message escaped in "xml", the batch and the cancellation signed, Thema's schema.
      PerfilCidadeAbrasf1 p;
      p.provedor = "Thema";
      p.prefixoVerificacao = "THM";
      p.tipos = thema_cidade::kAbrasf1;
      p.operacao = [](const std::string& chave) {
        return thema_cidade::DaCidade("/Thema/1.00/" + chave, chave, thema_cidade::ElementoLimitado(chave));
      };
      p.nsResposta = [](const std::string&) { return thema_cidade::kAbrasf1; };
      l.push_back({TnfseProvedor::proThema, TVersaoNFSe::ve100, p, {}});
    }
    {
      // BHISS: "ws:<Operation>Request" with header and message in CDATA, the batch and the
      // cancellation signed, BHISS's schema (ABRASF 2.0x's namespace); the answer in "outputXML".
      PerfilCidadeAbrasf1 p;
      p.provedor = "BHISS";
      p.prefixoVerificacao = "BH";
      p.tipos = "http://www.abrasf.org.br/nfse.xsd";
      p.operacao = [](const std::string& chave) {
        return bhiss_cidade::DaCidadeDaChave("/BHISS/1.00/" + chave, chave);
      };
      p.nsResposta = [](const std::string&) { return std::string("http://www.abrasf.org.br/nfse.xsd"); };
      // BHISS queries NFS-e by range ("ConsultarNfseFaixaEnvio"), answered, as its schema has it,
      // in "ConsultarNfseFaixaResposta"; its unit send answers the notes in "ListaNfse".
      p.formaDaResposta = [](const std::string& chave, const std::string& resposta) {
        if (chave == "GerarNFSe" && resposta.find("<ns4:CompNfse>") != std::string::npos) {
          std::string r = resposta;
          const std::string fecha = "</ns4:CompNfse>";
          r.insert(r.rfind(fecha) + fecha.size(), "</ns3:ListaNfse>");
          r.insert(r.find("<ns4:CompNfse>"), "<ns3:ListaNfse>");
          return r;
        }
        if (chave != "ConsultarNFSe") return resposta;
        return RenomearTags(resposta, "ns3:ConsultarNfseResposta", "ns3:ConsultarNfseFaixaResposta");
      };
      // BHISS also issues the RPS of a short batch at once ("GerarNfse"), as the unit send uses it.
      p.envioUnitario = true;
      l.push_back({TnfseProvedor::proBHISS, TVersaoNFSe::ve100, p, {}});
    }
    {
      // ISSCuritiba: SOAP 1.2, the message as elements of the operation element, the batch signed,
      // ISSCuritiba's schema; the answer as elements in "<Operation>Result".
      PerfilCidadeAbrasf1 p;
      p.provedor = "ISSCuritiba";
      p.prefixoVerificacao = "CWB";
      p.tipos = isscuritiba_cidade::kNsEsquema;
      p.operacao = [](const std::string& chave) {
        return isscuritiba_cidade::DaCidadeDaChave("/ISSCuritiba/1.00/" + chave, chave);
      };
      p.nsResposta = [](const std::string&) { return isscuritiba_cidade::kNsEsquema; };
      p.carga = orvo::testing::Carga::Inline;
      l.push_back({TnfseProvedor::proISSCuritiba, TVersaoNFSe::ve100, p, {}});
    }
    for (LinhaCidadeAbrasf1& linha : LinhasCidadesAbrasf1Membros()) l.push_back(std::move(linha));  // ABRASF 1.00 cities
    return l;
  }();
  return linhas;
}

// The row of the provider-version; none when the family has no city of it.
inline const LinhaCidadeAbrasf1* LinhaCidadeAbrasf1Do(TnfseProvedor provedor, TVersaoNFSe versao) {
  for (const LinhaCidadeAbrasf1& l : LinhasCidadeAbrasf1())
    if (l.provedor == provedor && l.versao == versao) return &l;
  return nullptr;
}

// The example RPS of the row's city (municipality ACodigoIBGE named ANome, "Amparo/SP"): the
// layout's example with the municipality's code, name and state and the row's own keys.
inline std::string FormularioCidadeAbrasf1(const LinhaCidadeAbrasf1& linha, const std::string& ACodigoIBGE,
                                           const std::string& ANome) {
  const std::string municipio = ANome.substr(0, ANome.find('/'));
  const std::string uf = ANome.find('/') == std::string::npos ? std::string() : ANome.substr(ANome.find('/') + 1);
  std::string f = CidadeGinfes::kFormulario;
  f = std::regex_replace(f, std::regex("\nCodMun=3501905\n"), "\nCodMun=" + ACodigoIBGE + "\n");
  f = std::regex_replace(f, std::regex("\nxMun=Amparo\n"), "\nxMun=" + municipio + "\n");
  if (!uf.empty()) f = std::regex_replace(f, std::regex("\nUF=SP\n"), "\nUF=" + uf + "\n");
  for (const auto& [secaoChave, valor] : linha.formulario) {
    const std::string secao = secaoChave.substr(0, secaoChave.find(']') + 1);
    const std::string chave = secaoChave.substr(secao.size());
    const size_t inicio = f.find(secao + "\n");
    if (inicio == std::string::npos) {
      f += secao + "\n" + chave + "=" + valor + "\n";
      continue;
    }
    size_t fim = f.find("\n[", inicio + 1);
    if (fim == std::string::npos) fim = f.size();
    const size_t achada = f.find("\n" + chave + "=", inicio);
    if (achada != std::string::npos && achada < fim) {
      const size_t fimLinha = f.find('\n', achada + 1);
      f.replace(achada + 1, fimLinha - achada - 1, chave + "=" + valor);
    } else {
      f.insert(fim == f.size() ? fim : fim + 1, chave + "=" + valor + "\n");
    }
  }
  return f;
}

// The row's city in the municipality ACodigoIBGE named ANome ("Amparo/SP"), what it issues kept in
// ARegistros (read back now).
class CidadeAbrasf1Generica : public CidadeAbrasf1 {
 public:
  CidadeAbrasf1Generica(const LinhaCidadeAbrasf1& ALinha, const std::string& ACodigoIBGE, const std::string& ANome,
                        const fs::path& ARegistros)
      : CidadeAbrasf1(Perfil(ALinha, ACodigoIBGE, ANome), ARegistros) {}

 private:
  static PerfilCidadeAbrasf1 Perfil(const LinhaCidadeAbrasf1& ALinha, const std::string& ACodigoIBGE,
                                    const std::string& ANome) {
    PerfilCidadeAbrasf1 p = ALinha.perfil;
    p.codigoIBGE = ACodigoIBGE;
    p.versao = VersaoNFSeParaStr(ALinha.versao);
    p.nome = ANome.substr(0, ANome.find('/'));
    if (ANome.find('/') != std::string::npos) p.uf = ANome.substr(ANome.find('/') + 1);
    return p;
  }
};

}  // namespace orvo::nfse::teste

// ABRASF 1.00 cities: the group's rows.
#include "nfse/providers/cidades_abrasf1_linhas_test_support.h"
