// monitor/nfse/resposta_nfse.cpp — the NFS-e result report.
#include "monitor/nfse/resposta_nfse.h"

#include <string_view>

#include "dfe/qzd_conversao.h"
#include "monitor/core/resposta_secoes.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfse/comando_nfse.h"
#include "nfse/model/nfse_respostas.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/orvo_nfsex.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format_settings.h"

namespace orvo::monitor {

namespace {

using namespace orvo::nfse;

std::string Logico(bool valor) { return valor ? "True" : "False"; }
std::string Data(orvo::rtl::TDateTime valor) { return orvo::rtl::DateToStr(valor, orvo::rtl::BrazilianFormatSettings()); }
std::string DataHora(orvo::rtl::TDateTime valor) {
  return orvo::rtl::DateTimeToStr(valor, orvo::rtl::BrazilianFormatSettings());
}

// The text with every occurrence of `parte` (exact case) removed.
std::string SemOcorrencias(std::string texto, const std::string& parte) {
  if (parte.empty()) return texto;
  for (size_t pos = texto.find(parte); pos != std::string::npos; pos = texto.find(parte, pos))
    texto.erase(pos, parte.size());
  return texto;
}

class Relatorio {
 public:
  Relatorio(TOrvoNFSeX& nfse, bool RetCompleto) : nfse(nfse), ret_completo(RetCompleto) {}

  void Cabecalho();
  void Bloco(TMetodo Metodo);
  void ResumoNotas();
  std::string Fim() { return r.Fim(); }

 private:
  void L(std::string_view texto) { r.Linha(texto); }
  void L(std::string_view rotulo, std::string_view valor) { r.Texto(rotulo).Linha(valor); }
  void Branco() { r.Quebra(); }
  // A key line: the label in ten columns, "=" in the eleventh.
  void Chave(std::string_view rotulo, std::string_view valor) {
    std::string linha(rotulo);
    linha.resize(10, ' ');
    r.Texto(linha).Texto("= ").Linha(valor);
  }
  void Metodo(std::string_view legenda) { L("Método Executado: ", legenda); }
  // The operation's caption, a blank line and the title of the parameters sent.
  void Envio(std::string_view legenda) {
    Metodo(legenda);
    Branco();
    L("Parâmetros de Envio");
  }
  // A blank line and the title of the parameters returned.
  void Retorno() {
    Branco();
    L("Parâmetros de Retorno");
  }

  void Mensagens(const TNFSeWebserviceResponse& R);
  void GrupoMensagens(const char* titulo, const TNFSeEventoCollection& itens);
  void ResumosLote(const TNFSeWebserviceResponse& R);
  void ResumosDocumentos(const TNFSeWebserviceResponse& R);
  void LinhasChave(const TNFSeWebserviceResponse& R, bool com_falha);

  void EmissaoComConsultas();
  void EmissaoCurta();
  void SituacaoLote(const TNFSeWebserviceResponse& S, bool com_chaves);
  void ConsultaLote(const TNFSeWebserviceResponse& lote);
  void ConsultaPorRps();
  void ConsultaNFSe();
  void ParametrosRetornoCancelamento(const TNFSeCancelaNFSeResponse& R, std::string_view legenda);
  void RetornoCancelamento(const TNFSeCancelaNFSeResponse& R);
  void Cancelamento();
  void Substituicao();
  void GeracaoLote();
  void Token();
  void RetornoEvento(const TNFSeWebserviceResponse& R);
  void Evento();
  void ConsultaEvento();
  void Distribuicao();
  void Parametros();

  TOrvoNFSeX& nfse;
  bool ret_completo;
  TRespostaSecoes r;
};

void Relatorio::Cabecalho() {
  const TConfiguracoesNFSe& conf = nfse.Configuracoes();
  const TGeralConfNFSe& geral = conf.Geral();
  L("Requisição");
  L("Ambiente: ", orvo::dfe::TipoAmbienteParaCodigo(conf.WebServices().Ambiente));
  L("Cidade  : ", geral.xMunicipio() + "/" + geral.xUF());
  L("Provedor: ", geral.xProvedor() + " Versão: " + VersaoNFSeParaStr(geral.Versao()));
  Branco();
}

void Relatorio::GrupoMensagens(const char* titulo, const TNFSeEventoCollection& itens) {
  if (itens.Count() == 0) return;
  Branco();
  L(titulo);
  for (int i = 0; i < itens.Count(); ++i) {
    const TNFSeEventoCollectionItem& item = *itens.Items(i);
    L("Código  : ", item.Codigo);
    L("Mensagem: ", item.Descricao);
    L("Correção: ", item.Correcao);
    L("---------");
  }
}

void Relatorio::Mensagens(const TNFSeWebserviceResponse& R) {
  GrupoMensagens("Erro(s):", R.Erros);
  GrupoMensagens("Alerta(s):", R.Alertas);
}

void Relatorio::ResumosLote(const TNFSeWebserviceResponse& R) {
  if (R.Resumos.Count() == 0) return;
  Branco();
  L("Resumo(s):");
  for (int i = 0; i < R.Resumos.Count(); ++i) {
    const TNFSeResumoCollectionItem& item = *R.Resumos.Items(i);
    L("Numero Nota       : ", item.NumeroNota);
    L("Código Verificação: ", item.CodigoVerificacao);
    L("Numero Rps        : ", item.NumeroRps);
    L("Série Rps         : ", item.SerieRps);
    L("---------");
  }
}

void Relatorio::ResumosDocumentos(const TNFSeWebserviceResponse& R) {
  if (R.Resumos.Count() == 0) return;
  Branco();
  L("Resumo(s):");
  for (int i = 0; i < R.Resumos.Count(); ++i) {
    const TNFSeResumoCollectionItem& item = *R.Resumos.Items(i);
    L("NSU      : ", std::to_string(item.NSU));
    L("Chave DFe: ", item.ChaveDFe);
    L("Tipo Doc.: ", item.TipoDoc);
    L("---------");
  }
}

void Relatorio::LinhasChave(const TNFSeWebserviceResponse& R, bool com_falha) {
  if (R.Sucesso) {
    const TNotasFiscais& notas = nfse.NotasFiscais();
    // The note the city issued for the RPS sent: the first one with its NFS-e number and
    // identification naming that RPS (a reader that finds no note of the list by the reply's NFS-e
    // number keeps the note it returned as a note of its own, after the RPS sent), else the first.
    const TNotaFiscal* nota = notas.Items(0);
    if (const TNotaFiscal* emitida = nfse.NotaEmitidaDoRpsEnviado()) nota = emitida;
    const std::string chave =
        ChaveDaNotaNFSeX(nfse.Configuracoes().Geral().Provedor, *nota, R.Protocolo, R.CodigoVerificacao);
    const std::string& arquivo = nota->NomeArq;
    Chave("Sucesso", "1");
    Chave("Lote", R.NumeroLote);
    Chave("Protocolo", R.Protocolo);
    Chave("Numero", R.NumeroNota);
    Chave("Chave", chave);
    Chave("Arquivo", ret_completo ? arquivo : SemOcorrencias(arquivo, PastaDoPrograma()));
    if (const std::string aviso = AvisoDeOutraNotaNFSe(*nota); !aviso.empty()) Chave("Aviso", aviso);
  } else if (com_falha) {
    Chave("Sucesso", "0");
    Chave("Lote", R.NumeroLote);
    Chave("Protocolo", R.Protocolo);
    Chave("Erro", "");
    Chave("Mensagem", "");
  }
}

void Relatorio::EmissaoComConsultas() {
  TNFSeEmiteResponse& R = nfse.WebService().Emite();
  Envio(ModoEnvioParaDescricao(R.ModoEnvio));
  Retorno();
  L("Data de Envio : ", Data(R.Data));
  L("Numero do Prot: ", R.Protocolo);
  L("Numero da Nota: ", R.NumeroNota);
  L("Link          : ", R.Link);
  L("Sucesso       : ", Logico(R.Sucesso));
  LinhasChave(R, false);
  Mensagens(R);
  if (!nfse.Configuracoes().Geral().ConsultaLoteAposEnvio || R.Protocolo.empty()) return;
  const TConfigGeral* config = nfse.Provider() ? &nfse.Provider()->ConfigGeral() : nullptr;
  if (config != nullptr && config->ConsultaSitLote) {
    Branco();
    Branco();
    SituacaoLote(nfse.WebService().ConsultaSituacao(), false);
  }
  if (config != nullptr && config->ConsultaLote) {
    Branco();
    Branco();
    ConsultaLote(nfse.WebService().ConsultaLoteRps());
  }
}

void Relatorio::EmissaoCurta() {
  TNFSeEmiteResponse& R = nfse.WebService().Emite();
  Envio(ModoEnvioParaDescricao(R.ModoEnvio));
  Retorno();
  LinhasChave(R, true);
  Mensagens(R);
}

// The batch situation; the follow-up of an emission has no key lines.
void Relatorio::SituacaoLote(const TNFSeWebserviceResponse& S, bool com_chaves) {
  Envio("Consultar a Situacao");
  L("Numero do Prot: ", S.Protocolo);
  Retorno();
  L("Situação Lote : ", S.Situacao);
  L("Sucesso       : ", Logico(S.Sucesso));
  if (com_chaves) LinhasChave(S, true);
  Mensagens(S);
}

void Relatorio::ConsultaLote(const TNFSeWebserviceResponse& lote) {
  Envio("Consultar o Lote de Rps");
  L("Numero do Prot: ", lote.Protocolo);
  Retorno();
  L("Situação Lote : ", lote.Situacao);
  L("Sucesso       : ", Logico(lote.Sucesso));
  ResumosLote(lote);
  Mensagens(lote);
}

void Relatorio::ConsultaPorRps() {
  const TNFSeConsultaNFSeporRpsResponse& R = nfse.WebService().ConsultaNFSeporRps();
  Envio("Consultar NFSe Por Rps");
  Retorno();
  L("Numero do Prot: ", R.Protocolo);
  L("Situação      : ", R.Situacao);
  L("Data          : ", Data(R.Data));
  L("Desc. Situação: ", R.DescSituacao);
  L("ID Nota       : ", R.idNota);
  L("Link          : ", R.Link);
  L("Sucesso       : ", Logico(R.Sucesso));
  Mensagens(R);
}

void Relatorio::ConsultaNFSe() {
  const TNFSeConsultaNFSeResponse& R = nfse.WebService().ConsultaNFSe();
  const TInfConsultaNFSe& I = R.InfConsultaNFSe;
  Envio(MetodoParaDescricao(R.Metodo));
  L("Num. Ini. NFSe: ", I.NumeroIniNFSe);
  L("Num. Fin. NFSe: ", I.NumeroFinNFSe);
  L("Data Inicial  : ", Data(I.DataInicial));
  L("Data Final    : ", Data(I.DataFinal));
  Retorno();
  L("Sucesso       : ", Logico(R.Sucesso));
  Mensagens(R);
}

// Lines 1 and 2 of the cancellation and of the substitution.
void Relatorio::ParametrosRetornoCancelamento(const TNFSeCancelaNFSeResponse& R, std::string_view legenda) {
  Envio(legenda);
  L("Numero da NFSe: ", R.InfCancelamento.NumeroNFSe);
  L("Série da NFSe : ", R.InfCancelamento.SerieNFSe);
  Retorno();
  L("Situação: ", R.Situacao);
  L("Link    : ", R.Link);
  L("Sucesso : ", Logico(R.Sucesso));
}

void Relatorio::RetornoCancelamento(const TNFSeCancelaNFSeResponse& R) {
  const TRetCancelamento& T = R.RetCancelamento();
  Branco();
  L("Retorno do Pedido de Cancelamento:");
  L("Situação : ", T.Situacao);
  L("Data/Hora: ", Data(T.DataHora));
  L("Mensagem : ", T.MsgCanc);
  L("Sucesso  : ", T.Sucesso);
  L("Link     : ", T.Link);
}

void Relatorio::Cancelamento() {
  const TNFSeCancelaNFSeResponse& R = nfse.WebService().CancelaNFSe();
  ParametrosRetornoCancelamento(R, "Cancelar NFSe");
  RetornoCancelamento(R);
  Mensagens(R);
  const TConfigGeral* config = nfse.Provider() ? &nfse.Provider()->ConfigGeral() : nullptr;
  if (!nfse.Configuracoes().Geral().ConsultaAposCancelar || config == nullptr || !config->ConsultaNFSe) return;
  const TNFSeConsultaNFSeResponse& Q = nfse.WebService().ConsultaNFSe();
  Branco();
  Branco();
  Metodo(MetodoParaDescricao(Q.Metodo));
  L("Parâmetros de Envio");
  L("Num. Ini. NFSe: ", Q.InfConsultaNFSe.NumeroIniNFSe);
  L("Num. Fin. NFSe: ", Q.InfConsultaNFSe.NumeroFinNFSe);
  Retorno();
  L("Sucesso       : ", Logico(Q.Sucesso));
  Mensagens(Q);
}

void Relatorio::Substituicao() {
  const TNFSeSubstituiNFSeResponse& R = nfse.WebService().SubstituiNFSe();
  ParametrosRetornoCancelamento(R, "Substituir NFSe");
  L("Numero da NFSe Substituida  : ", R.NumNotaSubstituida);
  L("Numero da NFSe Substituidora: ", R.NumNotaSubstituidora);
  RetornoCancelamento(R);
  Mensagens(R);
}

void Relatorio::GeracaoLote() {
  const TNFSeEmiteResponse& R = nfse.WebService().Gerar();
  Envio(ModoEnvioParaDescricao(R.ModoEnvio));
  Retorno();
  L("Nome Arquivo : ", R.NomeArq);
  Mensagens(R);
}

void Relatorio::Token() {
  const TNFSeGerarTokenResponse& R = nfse.WebService().GerarToken();
  Branco();
  Branco();
  Envio("Gerar Token");
  Retorno();
  L("Token         : ", R.Token);
  L("Data Expiracao: ", DataHora(R.DataExpiracao));
  L("Sucesso       : ", Logico(R.Sucesso));
  Mensagens(R);
}

// The six return lines of the event and of the event query.
void Relatorio::RetornoEvento(const TNFSeWebserviceResponse& R) {
  L("Chave NFSe      : ", R.idNota);
  L("Data            : ", Data(R.Data));
  L("Tipo Evento     : ", tpEventoParaDescricao(R.tpEvento));
  L("Num. Seq. Evento: ", std::to_string(R.nSeqEvento));
  L("ID do Evento    : ", R.idEvento);
  L("Sucesso         : ", Logico(R.Sucesso));
}

void Relatorio::Evento() {
  const TNFSeEnviarEventoResponse& R = nfse.WebService().EnviarEvento();
  const TpedRegEvento& P = R.InfEvento.pedRegEvento;
  Envio("Enviar Evento");
  L("Chave NFSe : ", P.chNFSe);
  L("Evento     : ", tpEventoParaDescricao(P.tpEvento));
  Retorno();
  RetornoEvento(R);
  Mensagens(R);
}

void Relatorio::ConsultaEvento() {
  const TNFSeConsultarEventoResponse& R = nfse.WebService().ConsultarEvento();
  Envio("Consultar Evento");
  L("Chave NFSe      : ", R.ChaveNFSe);
  L("Evento          : ", tpEventoParaDescricao(R.tpEvento));
  L("Num. Seq. Evento: ", std::to_string(R.nSeqEvento));
  Retorno();
  RetornoEvento(R);
  Mensagens(R);
}

void Relatorio::Distribuicao() {
  const TNFSeConsultarDFeResponse& R = nfse.WebService().ConsultarDFe();
  Envio("Consultar DFe");
  L("Chave NFSe     : ", R.ChaveNFSe);
  L("Num. Seq. Unico: ", std::to_string(R.NSU));
  Retorno();
  L("Data   : ", Data(R.Data));
  L("Sucesso: ", Logico(R.Sucesso));
  ResumosDocumentos(R);
  Mensagens(R);
}

void Relatorio::Parametros() {
  const TNFSeConsultarParamResponse& R = nfse.WebService().ConsultarParam();
  Envio("Consultar Parâmetros");
  L("Tipo Parâmetro  : ", ParamMunicParaStr(R.tpParamMunic));
  L("Código Serviço  : ", R.CodigoServico);
  L("Competencia     : ", Data(R.Competencia));
  L("Numero Beneficio: ", R.NumeroBeneficio);
  Retorno();
  L("Data      : ", DataHora(R.Data));
  L("Sucesso   : ", Logico(R.Sucesso));
  if (R.Parametros.Count() > 0) {
    Branco();
    L("Parâmetros(s):");
    for (int i = 0; i < R.Parametros.Count(); ++i) L(R.Parametros[i]);
  }
  ResumosDocumentos(R);
  Mensagens(R);
}

void Relatorio::Bloco(TMetodo metodo) {
  switch (metodo) {
    case TMetodo::tmRecepcionar:
    case TMetodo::tmTeste: EmissaoComConsultas(); break;
    case TMetodo::tmConsultarSituacao: SituacaoLote(nfse.WebService().ConsultaSituacao(), true); break;
    case TMetodo::tmConsultarLote: ConsultaLote(nfse.WebService().ConsultaLoteRps()); break;
    case TMetodo::tmConsultarNFSePorRps: ConsultaPorRps(); break;
    case TMetodo::tmConsultarNFSe:
    case TMetodo::tmConsultarNFSePorFaixa:
    case TMetodo::tmConsultarNFSeServicoPrestado:
    case TMetodo::tmConsultarNFSeServicoTomado: ConsultaNFSe(); break;
    case TMetodo::tmCancelarNFSe: Cancelamento(); break;
    case TMetodo::tmGerar:
    case TMetodo::tmRecepcionarSincrono: EmissaoCurta(); break;
    case TMetodo::tmGerarLote: GeracaoLote(); break;
    case TMetodo::tmSubstituirNFSe: Substituicao(); break;
    case TMetodo::tmGerarToken: Token(); break;
    case TMetodo::tmEnviarEvento: Evento(); break;
    case TMetodo::tmConsultarEvento: ConsultaEvento(); break;
    case TMetodo::tmConsultarDFe: Distribuicao(); break;
    case TMetodo::tmConsultarParam: Parametros(); break;
    // Sessions, the sequence and link queries, the query by key and the DANFSe download have
    // no block: the header and the notes' summary only.
    case TMetodo::tmAbrirSessao:
    case TMetodo::tmFecharSessao:
    case TMetodo::tmTodos:
    case TMetodo::tmConsultarSeqRps:
    case TMetodo::tmConsultarLinkNFSe:
    case TMetodo::tmConsultarNFSePorChave:
    case TMetodo::tmObterDANFSE: break;
  }
}

void Relatorio::ResumoNotas() {
  const TNotasFiscais& notas = nfse.NotasFiscais();
  const bool salvar = nfse.Configuracoes().Arquivos().Salvar;
  for (int i = 0; i < notas.Count(); ++i) {
    const TNotaFiscal& nota = *notas.Items(i);
    const TNFSe& n = nota.NFSe();
    Branco();
    // Before the city issues it the note holds the RPS number there: never shown as an NFS-e's.
    L("NFS-e Numero....: ", NotaEmitidaNFSe(n) ? n.Numero : std::string());
    L("Cod. Verificacao: ", n.CodigoVerificacao);
    L("Prestador.......: ", n.Prestador.RazaoSocial);
    L("Tomador.........: ", n.Tomador.RazaoSocial);
    if (n.SituacaoNfse == TStatusNFSe::snCancelado) L("A Nota encontra-se Cancelada.");
    // Only a note the city issued has a file of its own: an RPS it refused is saved under no
    // note's name, and the report never says it was.
    if (!nota.NomeArq.empty() && NotaEmitidaNFSe(n)) {
      L("Nome do arquivo.: ", nota.NomeArq);
      L(salvar ? "==> Xml da nota salvo na pasta e com o nome informado acima."
               : "==> Xml da nota não salvo em disco.");
    }
  }
}

}  // namespace

// IPM answers with no note identifier: its protocol is the key. CTAConsult returns no NFS-e
// document: its note is named by its number and the security key of the reply, which its
// cancellation asks for and which nothing else keeps.
std::string ChaveDaNotaNFSeX(orvo::nfse::TnfseProvedor Provedor, const orvo::nfse::TNotaFiscal& Nota,
                             const std::string& Protocolo, const std::string& CodigoVerificacao) {
  using orvo::nfse::TnfseProvedor;
  if (Provedor == TnfseProvedor::proIPM) return Protocolo;
  if (Provedor == TnfseProvedor::proCTAConsult) return CodigoVerificacao;
  return Nota.NFSe().infNFSe.ID;
}

std::string MontarRespostaNFSeX(orvo::nfse::TOrvoNFSeX& nfse, orvo::nfse::TMetodo Metodo, bool RetCompleto) {
  Relatorio relatorio(nfse, RetCompleto);
  relatorio.Cabecalho();
  relatorio.Bloco(Metodo);
  relatorio.ResumoNotas();
  return relatorio.Fim();
}

}  // namespace orvo::monitor
