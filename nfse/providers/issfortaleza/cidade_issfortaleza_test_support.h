// nfse/providers/issfortaleza/cidade_issfortaleza_test_support.h — a city served by ISSFortaleza
// (Fortaleza/CE), on the loopback HTTPS port that demands the test PKI's client certificate. Every
// request is "ns1:<Operation>" bound to Fortaleza's service namespace on the element itself, its
// header taken from "Cabecalho" (none in the cancellation) and its message from the child named
// after the message, both escaped; every message's signature is verified by xmlsec1 and the queries
// are validated against the v03 schemas whose shapes they share (the batch carries Fortaleza's own
// groups, which no published schema holds: the batch is held to the v03 types' size of the service
// description). The answers go escaped inside the response element.
//
// What it does with the batches and queries is the layout city's
// (nfse/providers/nfse_cidade_abrasf1_test_support.h); Fortaleza's own cancellation is answered in
// the provider's tests.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include "nfse/providers/ginfes/nfse_ginfes_cidade_test_support.h"
#include "nfse/providers/nfse_cidade_abrasf1_test_support.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"

namespace orvo::nfse::teste {

namespace fortaleza_cidade {

// The city's own copy of what Fortaleza offers.
inline const std::string kBase = "http://www.ginfes.com.br";
inline const std::string kTipos = kBase + "/tipos_v03.xsd";
inline const std::string kServico = "http://iss.fortaleza.ce.gov.br";
inline const std::string kCabecalho =
    "<ns2:cabecalho versao=\"3\" xmlns:ns2=\"" + kBase + "/cabecalho_v03.xsd\"><versaoDados>3</versaoDados></ns2:cabecalho>";

struct OperacaoFortaleza {
  const char* chave;     // the municipality table's key
  const char* elemento;  // the operation element, without "ns1:"
  const char* dados;     // the message child
  const char* esquema;   // the v03 schema the message shares (none: not checked)
  const char* resposta;  // the answer's namespace file
};
inline const OperacaoFortaleza kOperacoes[] = {
    {"Recepcionar", "RecepcionarLoteRpsV4", "EnviarLoteRpsEnvio", "", "servico_enviar_lote_rps_resposta_v03.xsd"},
    {"ConsultarSituacao", "ConsultarSituacaoLoteRpsV3", "ConsultarSituacaoLoteRpsEnvio",
     "servico_consultar_situacao_lote_rps_envio_v03.xsd", "servico_consultar_situacao_lote_rps_resposta_v03.xsd"},
    {"ConsultarLote", "ConsultarLoteRpsV4", "ConsultarLoteRpsEnvio", "servico_consultar_lote_rps_envio_v03.xsd",
     "servico_consultar_lote_rps_resposta_v03.xsd"},
    {"ConsultarNFSeRps", "ConsultarNfsePorRpsV4", "ConsultarNfseRpsEnvio", "servico_consultar_nfse_rps_envio_v03.xsd",
     "servico_consultar_nfse_rps_resposta_v03.xsd"},
    {"ConsultarNFSe", "ConsultarNfseV4", "ConsultarNfseEnvio", "servico_consultar_nfse_envio_v03.xsd",
     "servico_consultar_nfse_resposta_v03.xsd"},
    {"CancelarNFSe", "CancelarNfse", "CancelarNfseEnvio", "", "servico_cancelar_nfse_resposta_v03.xsd"},
};

inline const OperacaoFortaleza& Op(const std::string& chave) {
  for (const OperacaoFortaleza& o : kOperacoes)
    if (chave == o.chave) return o;
  throw std::logic_error(chave);
}
inline std::string Caminho(const std::string& chave) { return "/ISSFortaleza/" + chave; }
inline std::string NsResposta(const std::string& chave) { return kBase + "/" + Op(chave).resposta; }

// The operation as the city takes it.
inline OperacaoDaCidade DaCidade(const std::string& chave) {
  const OperacaoFortaleza& o = Op(chave);
  OperacaoDaCidade op;
  op.caminho = Caminho(chave);
  op.elemento = std::string("ns1:") + o.elemento;
  op.nameSpace = kServico;
  op.localNameSpace = orvo::testing::LocalDoNameSpace::NoElemento;
  op.filhoCabecalho = chave == "CancelarNFSe" ? "" : "Cabecalho";
  op.carregador = {o.dados, Embalagem::Escapado, ""};
  if (*o.esquema) op.esquema = ginfes_cidade::PastaEsquemas() / o.esquema;
  if (chave == "Recepcionar")
    op.conferirMensagem = [](std::string& m) { return abrasf1_cidade::DiscriminacaoAlemDoTamanho(m); };
  op.assinada = true;
  op.elementoResposta = std::string("ns1:") + o.elemento + "Response";
  op.declaracaoResposta = "xmlns:ns1=\"" + kServico + "\"";
  op.elementoResultado = "";
  return op;
}

inline PerfilCidadeAbrasf1 PerfilFortaleza() {
  PerfilCidadeAbrasf1 p;
  p.provedor = "ISSFortaleza";
  p.codigoIBGE = "2304400";
  p.nome = "Fortaleza";
  p.uf = "CE";
  p.prefixoVerificacao = "FOR";
  p.tipos = kTipos;
  p.operacao = DaCidade;
  p.nsResposta = NsResposta;
  return p;
}

}  // namespace fortaleza_cidade

class CidadeFortaleza : public CidadeAbrasf1 {
 public:
  // The municipality the table names for the city.
  static constexpr const char* kCodigoIBGE = "2304400";
  static constexpr const char* kNome = "Fortaleza/CE";
  // An RPS of the test company (the certificate's CNPJ) in the city, in the NFS-e INI form.
  static constexpr const char* kFormulario = R"([ide]
Numero=81
Serie=F
SimplesNacional=2
RegimeTributario=3
IncentivadorCultural=2
OutrasInformacoes=Pedido 12
[pre]
Cnpj=11222333000181
IM=12345
Razao=Loja de Teste Ltda
Fantasia=Loja
Ender=Avenida Beira Mar
Numero=500
Bairro=Meireles
CodMun=2304400
xMun=Fortaleza
UF=CE
CEP=60165121
Fone=8532220000
Email=loja@teste.com.br
[tom]
CnpjCpf=12345678909
Razao=Ana Lima & Filhos
Ender=Rua D
Numero=30
Bairro=Aldeota
CodMun=2304400
xMun=Fortaleza
UF=CE
CEP=60150000
Fone=85999990000
Email=ana@teste.com.br
[ser]
Discriminacao=Consultoria fiscal, mes de dezembro
ItemListaServico=17.01
CodTribMun=1701
CodMun=2304400
BaseCalculo=1200
ValorServicos=1200
ValorIss=60
Aliquota=5
)";
  // What it issues is kept in ARegistros (read back now).
  explicit CidadeFortaleza(const std::filesystem::path& ARegistros)
      : CidadeAbrasf1(fortaleza_cidade::PerfilFortaleza(), ARegistros) {}
};

}  // namespace orvo::nfse::teste
