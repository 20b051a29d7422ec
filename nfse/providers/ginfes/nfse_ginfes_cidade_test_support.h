// nfse/providers/ginfes/nfse_ginfes_cidade_test_support.h — a city served by Ginfes, as strict as
// Ginfes's homologation environment, on the loopback HTTPS port that demands the test PKI's client
// certificate. Every request is unpacked from "arg1" (escaped), its header from "arg0"; the
// operation element must be in the homologation namespace; every message is validated against its
// v03 schema and its signature verified by xmlsec1 (all of them but the single RPS are signed).
//
// What it does with the messages is the layout city's (nfse/providers/nfse_cidade_abrasf1_test_support.h).
#pragma once
#include <filesystem>
#include <string>

#include "dfe/security/dfe_assinatura_test_support.h"
#include "nfse/providers/nfse_cidade_abrasf1_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {

namespace ginfes_cidade {

// The city's own copy of what Ginfes offers: the schema base, the homologation host (the namespace
// of the operation elements), the fixed header.
inline const std::string kBase = "http://www.ginfes.com.br";
inline const std::string kTipos = kBase + "/tipos_v03.xsd";
inline const std::string kHostHomologacao = "http://homologacao.ginfes.com.br";
inline const std::string kHostProducao = "http://producao.ginfes.com.br";

// The codes of the city's refusals (the layout city's own).
using abrasf1_cidade::kNenhumaNfse;
using abrasf1_cidade::kNfseInexistente;
using abrasf1_cidade::kNfseJaCancelada;
using abrasf1_cidade::kProtocoloInexistente;
using abrasf1_cidade::kRpsJaConvertido;
using abrasf1_cidade::kRpsNaoEncontrado;
using abrasf1_cidade::GrupoNoTipos;
using abrasf1_cidade::Primeiro;

struct OperacaoGinfes {
  const char* chave;     // the municipality table's operation key
  const char* elemento;  // the operation element, without "ns1:"
  const char* esquema;   // the message's schema
  const char* resposta;  // the answer's namespace file
};
inline const OperacaoGinfes kOperacoes[] = {
    {"Recepcionar", "RecepcionarLoteRpsV3", "servico_enviar_lote_rps_envio_v03.xsd",
     "servico_enviar_lote_rps_resposta_v03.xsd"},
    {"ConsultarSituacao", "ConsultarSituacaoLoteRpsV3", "servico_consultar_situacao_lote_rps_envio_v03.xsd",
     "servico_consultar_situacao_lote_rps_resposta_v03.xsd"},
    {"ConsultarLote", "ConsultarLoteRpsV3", "servico_consultar_lote_rps_envio_v03.xsd",
     "servico_consultar_lote_rps_resposta_v03.xsd"},
    {"ConsultarNFSeRps", "ConsultarNfsePorRpsV3", "servico_consultar_nfse_rps_envio_v03.xsd",
     "servico_consultar_nfse_rps_resposta_v03.xsd"},
    {"ConsultarNFSe", "ConsultarNfseV3", "servico_consultar_nfse_envio_v03.xsd",
     "servico_consultar_nfse_resposta_v03.xsd"},
    {"CancelarNFSe", "CancelarNfseV3", "servico_cancelar_nfse_envio_v03.xsd",
     "servico_cancelar_nfse_resposta_v03.xsd"},
};

inline const OperacaoGinfes& Op(const std::string& chave) {
  for (const OperacaoGinfes& o : kOperacoes)
    if (chave == o.chave) return o;
  throw std::logic_error(chave);
}

inline fs::path PastaEsquemas() { return orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Ginfes"; }
inline std::string Caminho(const std::string& chave) { return "/ServiceGinfesImpl/" + chave; }
inline std::string NsResposta(const std::string& chave) { return kBase + "/" + Op(chave).resposta; }

// The operation as the city offers it, answered in the namespace of the host given.
inline OperacaoDaCidade DaCidade(const std::string& chave, const std::string& host) {
  const OperacaoGinfes& o = Op(chave);
  OperacaoDaCidade op;
  op.caminho = Caminho(chave);
  op.elemento = std::string("ns1:") + o.elemento;
  op.nameSpace = host;
  op.localNameSpace = chave == std::string("CancelarNFSe") ? orvo::testing::LocalDoNameSpace::NoEnvelope
                                                           : orvo::testing::LocalDoNameSpace::NoElemento;
  op.filhoCabecalho = "arg0";
  op.carregador = {"arg1", Embalagem::Escapado, ""};
  op.esquema = PastaEsquemas() / o.esquema;
  op.assinada = true;
  op.elementoResposta = std::string("ns1:") + o.elemento + "Response";
  op.declaracaoResposta = "xmlns:ns1=\"" + host + "\"";
  return op;
}

// The component as a shop of the Ginfes city sets it up: the municipality table ATabela, the files
// saved under APasta (notes in "notas", cancellations in "cancelamentos"), the environment, the
// trusted CA and the test company's certificate (the test PKI's unless given), the issuer, the
// municipality ACodigoIBGE.
inline void PrepararComponenteGinfes(TOrvoNFSeX& ANFSe, const fs::path& APasta, const fs::path& ATabela,
                                     int ACodigoIBGE, dfe::TOrvoTipoAmbiente AAmbiente = dfe::TOrvoTipoAmbiente::taHomologacao,
                                     const fs::path& ACA = orvo::testing::TestPkiDir() / "ca.pem",
                                     const fs::path& APfx = orvo::testing::TestPkiDir() / "company.pfx") {
  PrepararComponenteMunicipal(ANFSe, APasta, ATabela, ACodigoIBGE, "12345", AAmbiente, ACA, APfx);
}

// Ginfes's city: each operation as Ginfes offers it in homologation.
inline PerfilCidadeAbrasf1 PerfilGinfes() {
  PerfilCidadeAbrasf1 p;
  p.provedor = "Ginfes";
  p.codigoIBGE = "3501905";
  p.nome = "Amparo";
  p.uf = "SP";
  p.prefixoVerificacao = "GINF";
  p.tipos = kTipos;
  p.operacao = [](const std::string& chave) { return DaCidade(chave, kHostHomologacao); };
  p.nsResposta = NsResposta;
  return p;
}

}  // namespace ginfes_cidade

class CidadeGinfes : public CidadeAbrasf1 {
 public:
  // The municipality the table names for the city: Amparo/SP, which the built-in table gives Ginfes.
  static constexpr const char* kCodigoIBGE = "3501905";
  static constexpr const char* kNome = "Amparo/SP";
  // An RPS of the test company (the certificate's CNPJ) in the city, in the NFS-e INI form.
  static constexpr const char* kFormulario = R"([ide]
Numero=41
Serie=A
SimplesNacional=2
RegimeTributario=3
IncentivadorCultural=2
OutrasInformacoes=Pedido 77
[pre]
Cnpj=11222333000181
IM=12345
Razao=Loja de Teste Ltda
Fantasia=Loja
Ender=Rua A
Numero=10
Bairro=Centro
CodMun=3501905
xMun=Amparo
UF=SP
CEP=13900000
Fone=1637220000
Email=loja@teste.com.br
[tom]
CnpjCpf=12345678909
Razao=Maria da Silva & Filhos
Ender=Rua B
Numero=20
Bairro=Centro
CodMun=3501905
xMun=Amparo
UF=SP
CEP=13900100
Fone=16988887777
Email=maria@teste.com.br
[ser]
Discriminacao=Manutencao de sistema, plano anual
ItemListaServico=0107
CodTribMun=0107
CodMun=3501905
BaseCalculo=1000
ValorServicos=1000
ValorIss=50
Aliquota=5
)";

  // Listening on the client-certificate port; what it issues is kept in ARegistros (read back now).
  explicit CidadeGinfes(const fs::path& ARegistros) : CidadeAbrasf1(ginfes_cidade::PerfilGinfes(), ARegistros) {}
};

}  // namespace orvo::nfse::teste
