// nfse/providers/speedgov/cidade_speedgov_test_support.h — a city served by SpeedGov on the ABRASF
// 1.00 service (Sobral/CE), on the loopback service's plain TLS port (SpeedGov takes no client
// certificate). Every request is "nfse:<Operation>" bound to the layout's namespace on the
// envelope, its header taken from "header" and its message from "parameters", both in CDATA; the
// batch's and the cancellation's signatures are verified by xmlsec1. The answers go escaped in
// "return". What it does with the messages is the layout city's
// (nfse/providers/nfse_cidade_abrasf1_test_support.h).
//
// The city's published v1 schemas qualify every child of a message in the message's namespace,
// where its service reads the children unqualified (the empty declaration the provider writes): the
// city takes the messages as its service does, without those schemas, but holds the batch to
// their types' size of the service description (tsDiscriminacao, up to 2,000 characters).
#pragma once
#include <filesystem>
#include <string>

#include "nfse/providers/nfse_cidade_abrasf1_test_support.h"

namespace orvo::nfse::teste {

namespace speedgov_cidade {

inline const std::string kNsAbrasf1 = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
inline const std::string kBase = "http://ws.speedgov.com.br";

// The operation element of each key of the municipality table.
inline std::string ElementoDaOperacao(const std::string& chave) {
  for (const auto& [k, elemento] : {std::pair<const char*, const char*>{"Recepcionar", "RecepcionarLoteRps"},
                                    {"ConsultarSituacao", "ConsultarSituacaoLoteRps"},
                                    {"ConsultarLote", "ConsultarLoteRps"},
                                    {"ConsultarNFSeRps", "ConsultarNfsePorRps"},
                                    {"ConsultarNFSe", "ConsultarNfse"},
                                    {"CancelarNFSe", "CancelarNfse"}})
    if (chave == k) return elemento;
  throw std::logic_error(chave);
}

inline OperacaoDaCidade DaCidade(const std::string& chave) {
  OperacaoDaCidade op;
  op.caminho = "/wssbr/Nfes/" + chave;
  op.elemento = "nfse:" + ElementoDaOperacao(chave);
  op.localNameSpace = orvo::testing::LocalDoNameSpace::NoEnvelope;
  op.nameSpace = kNsAbrasf1;
  op.filhoCabecalho = "header";
  op.carregador = {"parameters", Embalagem::CDATA, ""};
  op.assinada = chave == "Recepcionar" || chave == "CancelarNFSe";
  if (chave == "Recepcionar")
    op.conferirMensagem = [](std::string& m) { return abrasf1_cidade::DiscriminacaoAlemDoTamanho(m); };
  op.elementoResposta = op.elemento + "Response";
  op.declaracaoResposta = "xmlns:nfse=\"" + kNsAbrasf1 + "\"";
  op.elementoResultado = "return";
  return op;
}

inline PerfilCidadeAbrasf1 PerfilSpeedGov() {
  PerfilCidadeAbrasf1 p;
  p.provedor = "SpeedGov";
  p.codigoIBGE = "2312908";
  p.nome = "Sobral";
  p.uf = "CE";
  p.prefixoVerificacao = "SPG";
  p.tipos = kBase + "/tipos_v1.xsd";
  p.semCertificado = true;
  p.operacao = DaCidade;
  p.nsResposta = [](const std::string& chave) {
    return kBase + "/" + (chave == "Recepcionar" ? std::string("enviar_lote_rps") : chave) + "_resposta_v1.xsd";
  };
  return p;
}

}  // namespace speedgov_cidade

class CidadeSpeedGov : public CidadeAbrasf1 {
 public:
  // The municipality the table names for the city.
  static constexpr const char* kCodigoIBGE = "2312908";
  static constexpr const char* kNome = "Sobral/CE";
  // An RPS of the test company (the certificate's CNPJ) in the city, in the NFS-e INI form.
  static constexpr const char* kFormulario = R"([ide]
Numero=61
Serie=S
SimplesNacional=2
RegimeTributario=3
IncentivadorCultural=2
OutrasInformacoes=Pedido 90
[pre]
Cnpj=11222333000181
IM=12345
Razao=Loja de Teste Ltda
Fantasia=Loja
Ender=Avenida do Contorno
Numero=300
Bairro=Centro
CodMun=2312908
xMun=Sobral
UF=CE
CEP=62010000
Fone=8836110000
Email=loja@teste.com.br
[tom]
CnpjCpf=12345678909
Razao=Joana Souza & Irmaos
Ender=Rua C
Numero=15
Bairro=Derby
CodMun=2312908
xMun=Sobral
UF=CE
CEP=62042000
Fone=88999990000
Email=joana@teste.com.br
[ser]
Discriminacao=Instalacao de rede, visita tecnica
ItemListaServico=01.07
CodTribMun=0107
CodMun=2312908
BaseCalculo=800
ValorServicos=800
ValorIss=40
Aliquota=5
)";
  // What it issues is kept in ARegistros (read back now).
  explicit CidadeSpeedGov(const std::filesystem::path& ARegistros)
      : CidadeAbrasf1(speedgov_cidade::PerfilSpeedGov(), ARegistros) {}
};

}  // namespace orvo::nfse::teste
