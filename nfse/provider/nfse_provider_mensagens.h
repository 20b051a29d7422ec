// nfse/provider/nfse_provider_mensagens.h — the codes and texts of the problems the NFS-e
// providers find themselves (the municipal web services' own messages keep their codes): a code
// beginning with X always comes from this program. X0nn: the request as a whole (no service, no
// RPS, limits); X1nn: an input field missing; X2nn: an expected part missing from the reply;
// X8nn: signing and schema validation; X999: transmission. A text ending with ": " is followed by
// the detail (the error's or the validator's message). X003 and X005 have no text of their own:
// the provider writes the limit and the count.
#pragma once
#include <exception>
#include <string>
#include <string_view>

namespace orvo::nfse {

inline constexpr const char* Cod001 = "X001";
inline constexpr const char* Desc001 = "Serviço não implementado pelo Provedor.";
inline constexpr const char* Cod002 = "X002";
inline constexpr const char* Desc002 = "Nenhum RPS adicionado ao componente.";
inline constexpr const char* Cod003 = "X003";
inline constexpr const char* Cod004 = "X004";
inline constexpr const char* Desc004 = "Nenhum Evento adicionado ao componente";
inline constexpr const char* Cod005 = "X005";
inline constexpr const char* Cod101 = "X101";
inline constexpr const char* Desc101 = "Número do Protocolo não informado.";
inline constexpr const char* Cod102 = "X102";
inline constexpr const char* Desc102 = "Número do RPS/DPS não informado.";
inline constexpr const char* Cod103 = "X103";
inline constexpr const char* Desc103 = "Série do Rps não informada.";
inline constexpr const char* Cod104 = "X104";
inline constexpr const char* Desc104 = "Tipo do Rps não informado.";
inline constexpr const char* Cod105 = "X105";
inline constexpr const char* Desc105 = "Número Inicial da NFSe não informado.";
inline constexpr const char* Cod106 = "X106";
inline constexpr const char* Desc106 = "Número Final da NFSe não informado.";
inline constexpr const char* Cod107 = "X107";
inline constexpr const char* Desc107 = "Pedido de Cancelamento não informado.";
inline constexpr const char* Cod108 = "X108";
inline constexpr const char* Desc108 = "Número da NFSe não informado.";
inline constexpr const char* Cod109 = "X109";
inline constexpr const char* Desc109 = "Código de Cancelamento não informado.";
inline constexpr const char* Cod110 = "X110";
inline constexpr const char* Desc110 = "Motivo do Cancelamento não informado.";
inline constexpr const char* Cod111 = "X111";
inline constexpr const char* Desc111 = "Número do Lote não informado.";
inline constexpr const char* Cod112 = "X112";
inline constexpr const char* Desc112 = "Série da NFSe não informada.";
inline constexpr const char* Cod113 = "X113";
inline constexpr const char* Desc113 = "Valor da NFSe não informado.";
inline constexpr const char* Cod115 = "X115";
inline constexpr const char* Desc115 = "Data Inicial não informada.";
inline constexpr const char* Cod116 = "X116";
inline constexpr const char* Desc116 = "Data Final não informada.";
inline constexpr const char* Cod117 = "X117";
inline constexpr const char* Desc117 = "Código de Verificação/Validação não informado.";
inline constexpr const char* Cod118 = "X118";
inline constexpr const char* Desc118 = "Chave da NFSe não informada.";
inline constexpr const char* Cod119 = "X119";
inline constexpr const char* Desc119 = "Emitente.WSUser não informado.";
inline constexpr const char* Cod120 = "X120";
inline constexpr const char* Desc120 = "Emitente.WSSenha não informada.";
inline constexpr const char* Cod121 = "X121";
inline constexpr const char* Desc121 = "Cadastro Econômico não informado.";
inline constexpr const char* Cod122 = "X122";
inline constexpr const char* Desc122 = "Data Emissão da NFSe não informada.";
inline constexpr const char* Cod123 = "X123";
inline constexpr const char* Desc123 = "Código do Serviço não informado.";
inline constexpr const char* Cod124 = "X124";
inline constexpr const char* Desc124 = "Emitente.WSChaveAcesso não informada.";
inline constexpr const char* Cod125 = "X125";
inline constexpr const char* Desc125 = "Emitente.WSChaveAutoriz não informada.";
inline constexpr const char* Cod126 = "X126";
inline constexpr const char* Desc126 = "Chave da DPS não informada.";
inline constexpr const char* Cod127 = "X127";
inline constexpr const char* Desc127 = "CNPJ do Tomador não informado.";
inline constexpr const char* Cod128 = "X128";
inline constexpr const char* Desc128 = "NSU não informado.";
inline constexpr const char* Cod129 = "X129";
inline constexpr const char* Desc129 = "Emitente.InscMun não informada.";
inline constexpr const char* Cod130 = "X130";
inline constexpr const char* Desc130 = "Emitente.CNPJ não informado.";
inline constexpr const char* Cod131 = "X131";
inline constexpr const char* Desc131 = "Data de Competencia não informada.";
inline constexpr const char* Cod132 = "X132";
inline constexpr const char* Desc132 = "Página de retorno da consulta não informada.";
inline constexpr const char* Cod133 = "X133";
inline constexpr const char* Desc133 = "Geral.CNPJPrefeitura não informado.";
inline constexpr const char* Cod134 = "X134";
inline constexpr const char* Desc134 = "Número da NFSe ou RPS não informado.";
inline constexpr const char* Cod135 = "X135";
inline constexpr const char* Desc135 = "Número da NFSe Substituta não informado.";
inline constexpr const char* Cod136 = "X136";
inline constexpr const char* Desc136 = "Data de Recibo não informada.";
inline constexpr const char* Cod137 = "X137";
inline constexpr const char* Desc137 = "CNPJ do Prestador não informado.";
inline constexpr const char* Cod201 = "X201";
inline constexpr const char* Desc201 = "WebService retornou um XML vazio.";
inline constexpr const char* Cod202 = "X202";
inline constexpr const char* Desc202 = "Lista de NFSe não encontrada! (ListaNfse)";
inline constexpr const char* Cod203 = "X203";
inline constexpr const char* Desc203 = "Não foi retornado nenhuma NFSe.";
inline constexpr const char* Cod204 = "X204";
inline constexpr const char* Desc204 = "Confirmação do Cancelamento não encontrada.";
inline constexpr const char* Cod205 = "X205";
inline constexpr const char* Desc205 = "Retorno da Substituição não encontrado.";
inline constexpr const char* Cod206 = "X206";
inline constexpr const char* Desc206 = "Nfse Substituida não encontrada.";
inline constexpr const char* Cod207 = "X207";
inline constexpr const char* Desc207 = "Nfse Substituidora não encontrada.";
inline constexpr const char* Cod208 = "X208";
inline constexpr const char* Desc208 = "Não foi retornado nenhum Rps.";
inline constexpr const char* Cod209 = "X209";
inline constexpr const char* Desc209 = "Retorno do Cancelamento não encontrado.";
inline constexpr const char* Cod210 = "X210";
inline constexpr const char* Desc210 = "Nfse do Cancelamento não encontrada.";
inline constexpr const char* Cod211 = "X211";
inline constexpr const char* Desc211 = "Não foi retornado nenhum Evento.";
inline constexpr const char* Cod212 = "X212";
inline constexpr const char* Desc212 = "Não foi retornado nenhum JSON.";
inline constexpr const char* Cod213 = "X213";
inline constexpr const char* Desc213 = "Não foi retornado nenhum Token.";
inline constexpr const char* Cod214 = "X214";
inline constexpr const char* Desc214 = "Não foi retornado nenhum DANFSE, chave/ambiente pode estar errado.";
inline constexpr const char* Cod215 = "X215";
inline constexpr const char* Desc215 = "Identificacao do Prestador ou Senha inválida.";
inline constexpr const char* Cod216 = "X216";
inline constexpr const char* Desc216 = "Protocolo do lote não retornado.";
inline constexpr const char* Cod217 = "X217";
inline constexpr const char* Desc217 = "Resposta de outro lote.";
inline constexpr const char* Cod218 = "X218";
inline constexpr const char* Desc218 = "Espera pela confirmação do lote interrompida: o programa está sendo encerrado.";
inline constexpr const char* Cod800 = "X800";
inline constexpr const char* Desc800 = "Erro de Validação: ";
inline constexpr const char* Cod801 = "X801";
inline constexpr const char* Desc801 = "Erro ao Assinar: ";
inline constexpr const char* Cod999 = "X999";
inline constexpr const char* Desc999 = "Erro de Conexão: ";
// A reply that came but does not read (no XML, or a field that is no value of its kind), under
// the same code: the wording every other reply of the system uses.
inline constexpr const char* DescRespostaIlegivel = "Resposta do serviço ilegível: ";

// The "X999" text of a failure of a service: a reply that came and does not read is told as
// such, with what came; anything else (the transfer, the client) as a connection failure.
inline std::string DescricaoDaFalhaDoServico(const std::exception& AErro) {
  const std::string_view texto = AErro.what();
  if (texto.starts_with(DescRespostaIlegivel)) return std::string(texto);
  return std::string(Desc999).append(texto);
}
// The "X999" text of a reply that came and could not be read.
inline std::string DescricaoDaRespostaIlegivel(const std::exception& AErro) {
  const std::string_view texto = AErro.what();
  if (texto.starts_with(DescRespostaIlegivel)) return std::string(texto);
  return std::string(DescRespostaIlegivel).append(texto);
}

}  // namespace orvo::nfse
