// nfse/providers/nfse_abrasf2_chamada.cpp — the rows of a member's operations made for one call.
#include "nfse/providers/nfse_abrasf2_chamada.h"

#include "dfe/exceptions.h"
#include "nfse/orvo_nfsex.h"
#include "nfse/providers/nfse_provider_proprio_kit.h"

namespace orvo::nfse {

TTabelaAbrasf2DaChamada::TTabelaAbrasf2DaChamada(const TFormaAbrasf2& AForma,
                                                 std::span<const TOperacaoAbrasf2> AOperacoes,
                                                 std::span<const TPassoLimpeza> ALimpeza) {
  if (AForma.LocalNameSpace != TLocalNameSpace::Nenhum && !AForma.NameSpace.empty())
    FDeclaracao = " xmlns:" + AForma.Prefixo + "=\"" + AForma.NameSpace + "\"" + AForma.DeclaracoesExtras;
  FLinhas.reserve(AOperacoes.size());
  for (const TOperacaoAbrasf2& op : AOperacoes) {
    const std::string operacao(op.Operacao);
    std::string elemento = operacao + AForma.SufixoElemento;
    for (const auto& [metodo, nome] : AForma.ElementosProprios)
      if (metodo == op.Metodo) elemento = nome;
    std::string acao = operacao;
    for (const auto& [metodo, nome] : AForma.AcoesProprias)
      if (metodo == op.Metodo) acao = nome;
    std::vector<std::string_view> tags;
    for (const std::string& t : AForma.TagsAntes) tags.push_back(Guardar(t));
    if (AForma.ComResultado) tags.push_back(Guardar(operacao + "Result"));
    if (!AForma.SemResposta) tags.push_back(Guardar(std::string(op.Resposta)));
    FLinhas.push_back(TOperacaoCliente{op.Metodo, Guardar(AForma.Prefixo + ":" + elemento), AForma.LocalNameSpace,
                                       AForma.SemAcao ? std::string_view{} : Guardar(AForma.AcaoBase + acao),
                                       AForma.ComCabecalho ? Guardar(AForma.FilhoCabecalho) : "", Guardar(AForma.FilhoDados),
                                       AForma.Empacotamento, std::move(tags), AForma.Envoltorio});
  }
  FTabela = AForma.Ganchos;
  FTabela.Operacoes = FLinhas;
  FTabela.AcaoBase = {};
  FTabela.Limpeza = ALimpeza;
}

namespace {

// The form once the table's value it binds its prefix to is known to be there.
const TFormaAbrasf2& FormaConferida(TOrvoNFSeX& AOwner, const TFormaAbrasf2& AForma) {
  if (AForma.NameSpaceDaTabela != TChaveNameSpace::Nenhuma) NameSpaceExigidoDaTabela(AOwner, AForma.NameSpaceDaTabela);
  return AForma;
}

}  // namespace

std::string_view TTabelaAbrasf2DaChamada::Guardar(std::string ATexto) { return FTextos.emplace_back(std::move(ATexto)); }

TOrvoNFSeXWebserviceAbrasf2DaChamada::TOrvoNFSeXWebserviceAbrasf2DaChamada(
    TOrvoNFSeX& AOwner, TMetodo AMetodo, const std::string& AURL, const std::string& AMethod,
    const std::string& AMimeType, const TFormaAbrasf2& AForma, std::span<const TOperacaoAbrasf2> AOperacoes,
    std::span<const TPassoLimpeza> ALimpeza)
    : detalhe::TGuardaTabelaAbrasf2(FormaConferida(AOwner, AForma), AOperacoes, ALimpeza),
      TOrvoNFSeXWebserviceTabelado(AOwner, AMetodo, AURL, AMethod, AMimeType, FTabelaDaChamada.Tabela(),
                                   FTabelaDaChamada.Declaracao()) {}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteAbrasf2DaChamada(TOrvoNFSeX& AOwner, TMetodo AMetodo,
                                                                   const std::string& AURL,
                                                                   const TChamadaAbrasf2& AChamada) {
  auto tabela = std::make_unique<TTabelaAbrasf2DaChamada>(FormaConferida(AOwner, AChamada.Forma(AOwner, AMetodo)),
                                                          AChamada.Operacoes, AChamada.Limpeza);
  return std::make_unique<TOrvoNFSeXWebserviceTabelado<TOrvoNFSeXWebserviceSoap11>>(AOwner, AMetodo, AURL, "POST",
                                                                                    "text/xml", std::move(tabela));
}

std::span<const TOperacaoAbrasf2> OperacoesAbrasf2RespostaPorFaixa() {
  static const std::vector<TOperacaoAbrasf2> operacoes = [] {
    std::vector<TOperacaoAbrasf2> r(OperacoesAbrasf2().begin(), OperacoesAbrasf2().end());
    for (TOperacaoAbrasf2& op : r)
      if (op.Metodo == TMetodo::tmConsultarNFSePorFaixa) op.Resposta = "ConsultarNfsePorFaixaResposta";
    return r;
  }();
  return operacoes;
}

TFormaAbrasf2 FormaComPrefixoProprio(const std::string& APrefixo, const std::string& ANameSpace) {
  TFormaAbrasf2 forma;
  forma.Prefixo = APrefixo;
  forma.NameSpace = ANameSpace;
  forma.AcaoBase = ANameSpace + "/";
  return forma;
}

std::string SegurancaWsse(const std::string& AConteudo) {
  return "<wsse:Security soapenv:mustUnderstand=\"1\" "
         "xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd\" "
         "xmlns:wsu=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd\">" +
         AConteudo + "</wsse:Security>";
}

std::string SenhaWsse(const std::string& ASenha) {
  return "<wsse:Password Type=\"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0"
         "#PasswordText\">" +
         ASenha + "</wsse:Password>";
}

TCredencialDoEnvelope CredencialSenhaWsse(const std::string& ASenha) {
  if (ASenha.empty()) return {};
  return {SenhaWsse(ASenha), SenhaWsse("********")};
}

bool EmProducaoAgora(TOrvoNFSeX& AOwner) { return AOwner.Configuracoes().WebServices().AmbienteCodigo() == 1; }

const TWebserviceInfo& InfoDoAmbienteAgora(TOrvoNFSeXProvider& AProvedor, TOrvoNFSeX& AOwner) {
  TConfigWebServices& ws = AProvedor.ConfigWebServices();
  return EmProducaoAgora(AOwner) ? ws.Producao : ws.Homologacao;
}

const std::string& NameSpaceExigidoDaTabela(TOrvoNFSeX& AOwner, TChaveNameSpace AChave) {
  auto* provedor = dynamic_cast<TOrvoNFSeXProvider*>(AOwner.Provider().get());
  if (!provedor) throw dfe::EOrvoDFeException("Provedor não informado");
  const TWebserviceInfo& info = InfoDoAmbienteAgora(*provedor, AOwner);
  const char* nome = "NameSpace";
  const std::string* valor = &info.NameSpace;
  if (AChave == TChaveNameSpace::XMLNameSpace) {
    nome = "XMLNameSpace";
    valor = &info.XMLNameSpace;
  } else if (AChave == TChaveNameSpace::SoapAction) {
    nome = "SoapAction";
    valor = &info.SoapAction;
  }
  if (!valor->empty()) return *valor;
  throw dfe::EOrvoDFeException("Namespace do serviço não informado: a tabela de municípios não tem a chave \"" +
                               std::string(EmProducaoAgora(AOwner) ? "Pro" : "Hom") + nome + "\" do município " +
                               provedor->ConfigGeral().CodIBGE);
}

}  // namespace orvo::nfse
