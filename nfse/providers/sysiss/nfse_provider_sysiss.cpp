// nfse/providers/sysiss/nfse_provider_sysiss.cpp — SysISS's settings, writer and client.
//
// Every operation of the layout. Each is "ws:ws.<NAME>" holding "ws:<Name>in" with the message
// escaped, no header, "xmlns:ws" bound to "ws" on the envelope, the SOAP action "wsaction/AWS." +
// NAME; the answer lies under "<Name>out". The city's answers may carry a bare "&" in a text: it
// is escaped before the answer is read. The batch is signed; item codes go without format and
// without a leading zero.
//
// The writer's options are the row's (nfse_provider_sysiss.cpp).
#include "nfse/providers/sysiss/nfse_provider_sysiss.h"

#include <cctype>

#include "nfse/config/nfse_configuracoes.h"
#include "nfse/orvo_nfsex.h"

namespace orvo::nfse {
namespace {

// Each operation's NAME (in its element and action) and answer element.
constexpr TOperacaoAbrasf2 kOperacoesSysISS[] = {
    {TMetodo::tmRecepcionar, "ENVIARLOTERPS", "EnviarLoteRpsResposta"},
    {TMetodo::tmRecepcionarSincrono, "ENVIARLOTERPSSINCRONO", "EnviarLoteRpsSincronoResposta"},
    {TMetodo::tmGerar, "GERARNFSE", "GerarNfseResposta"},
    {TMetodo::tmConsultarLote, "CONSULTARLOTERPS", "ConsultarLoteRpsResposta"},
    {TMetodo::tmConsultarNFSePorFaixa, "CONSULTARNFSEFAIXA", "ConsultarNfseFaixaResposta"},
    {TMetodo::tmConsultarNFSePorRps, "CONSULTARNFSERPS", "ConsultarNfseRpsResposta"},
    {TMetodo::tmConsultarNFSeServicoPrestado, "CONSULTARNFSESERVICOPRESTADO", "ConsultarNfseServicoPrestadoResposta"},
    {TMetodo::tmConsultarNFSeServicoTomado, "CONSULTARNFSESERVICOTOMADO", "ConsultarNfseServicoTomadoResposta"},
    {TMetodo::tmCancelarNFSe, "CANCELARNFSE", "CancelarNfseResposta"},
    {TMetodo::tmSubstituirNFSe, "SUBSTITUIRNFSE", "SubstituirNfseResposta"},
};

// The Body's content, the escaped answer decoded, a bare "&" escaped, blanks and control
// characters off both ends, its declaration out, the blanks between tags, line breaks and "<br>"
// marks out.
constexpr TPassoLimpeza kLimpezaSysISS[] = {
    {TTipoPassoLimpeza::ConteudoBody},      {TTipoPassoLimpeza::TraduzirEntidades},
    {TTipoPassoLimpeza::EscaparEComercial}, {TTipoPassoLimpeza::Aparar},
    {TTipoPassoLimpeza::TirarPrologo},      {TTipoPassoLimpeza::CompactarEspacos},
    {TTipoPassoLimpeza::LimparQuebrasEMarcas},
};

// The message's child and the answer's are the operation's name in the city's capitalisation,
// "in" and "out" after it ("Enviarloterpsin").
std::string NomeCapitalizadoSysISS(std::string_view ANome) {
  std::string nome(ANome);
  for (size_t i = 1; i < nome.size(); ++i)
    nome[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(nome[i])));
  return nome;
}

TFormaAbrasf2 FormaSysISS(TMetodo AMetodo) {
  TFormaAbrasf2 forma;
  forma.Prefixo = "ws";
  forma.SufixoElemento = "";
  forma.NameSpace = "ws";
  forma.AcaoBase = "wsaction/AWS.";
  forma.ComCabecalho = false;
  for (const TOperacaoAbrasf2& op : kOperacoesSysISS) {
    forma.ElementosProprios.emplace_back(op.Metodo, "ws." + std::string(op.Operacao));
    if (op.Metodo != AMetodo) continue;
    const std::string nome = NomeCapitalizadoSysISS(op.Operacao);
    forma.FilhoDados = "ws:" + nome + "in";
    forma.TagsAntes = {nome + "out"};
  }
  return forma;
}

}  // namespace

namespace {

void ConfigurarSysISS202(TOrvoNFSeProviderABRASFv2& p) {
  p.ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal = true;
  p.ConfigAssinar().LoteRps = true;
  TConfigWebServices& ws = p.ConfigWebServices();
  ws.VersaoDados = ws.VersaoAtrib = "2.02";
  ws.AtribVerLote = "versao";
}

void AjustarEscritaSysISS202(TNFSeW_ABRASFv2& w) {
  w.FormatoItemListaServico = TFormatoItemListaServico::filsSemFormatacaoSemZeroEsquerda;
}

std::unique_ptr<TOrvoNFSeXWebservice> CriarClienteSysISS202(TOrvoNFSeProviderABRASFv2& p, TMetodo AMetodo) {
  return CriarClienteDoMetodo<TOrvoNFSeXWebserviceAbrasf2DaChamada>(
      p, p.Owner(), AMetodo, "text/xml", FormaSysISS(AMetodo), kOperacoesSysISS, kLimpezaSysISS);
}

}  // namespace

const TOrvoNFSeProviderSysISS202::TLinha kLinhaSysISS202{
    .Configurar = &ConfigurarSysISS202,
    .AjustarEscrita = &AjustarEscritaSysISS202,
    .CriarCliente = &CriarClienteSysISS202,
};

}  // namespace orvo::nfse
